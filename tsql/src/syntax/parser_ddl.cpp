// CREATE, ALTER and DROP of tables, indexes, views, procedures and functions.
#include <algorithm>
#include <cctype>

#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

namespace {

bool isConstraintStart(const Parser& p) {
  const Token& t = p.peek();
  return t.is("CONSTRAINT") || t.is("PRIMARY") || t.is("UNIQUE") || t.is("FOREIGN") ||
         t.is("CHECK") || false;
}

// A PRIMARY KEY, UNIQUE or FOREIGN KEY with its own column list: a table constraint, which SQL
// Server also takes right after a column without a separating comma.
bool isTableConstraintAhead(const Parser& p) {
  size_t i = 0;
  if (p.peek(i).is("CONSTRAINT")) i += 2;
  if (p.peek(i).is("PRIMARY") && p.peek(i + 1).is("KEY"))
    i += 2;
  else if (p.peek(i).is("UNIQUE"))
    i += 1;
  else if (p.peek(i).is("FOREIGN") && p.peek(i + 1).is("KEY"))
    i += 2;
  else
    return false;
  if (p.peek(i).is("CLUSTERED") || p.peek(i).is("NONCLUSTERED")) ++i;
  return p.peek(i).isOp("(");
}

}  // namespace

void Parser::parseIndexOptions() {
  // WITH (PAD_INDEX = OFF, ...), ON [PRIMARY], TEXTIMAGE_ON ...: storage options, ignored
  while (true) {
    if (peek().is("WITH") && peek(1).isOp("(")) {
      next();
      skipParenthesised();
      continue;
    }
    if (peek().is("ON") && (peek(1).kind == Tok::QuotedIdent || peek(1).kind == Tok::Ident) &&
        !peek(1).is("DELETE") && !peek(1).is("UPDATE")) {
      next();
      next();
      if (peek().isOp("(")) {  // ON scheme(column)
        next();
        parseIdent();
        expectOp(")");
      }
      continue;
    }
    if (peek().is("TEXTIMAGE_ON") || peek().is("FILESTREAM_ON")) {
      next();
      next();
      continue;
    }
    break;
  }
}

std::vector<IndexColumn> Parser::parseIndexColumns() {
  expectOp("(");
  std::vector<IndexColumn> cols;
  do {
    IndexColumn c;
    c.name = parseIdent();
    if (accept("DESC"))
      c.desc = true;
    else
      accept("ASC");
    cols.push_back(c);
  } while (acceptOp(","));
  expectOp(")");
  return cols;
}

void Parser::parseCheck(ConstraintDef& c) {
  // after CHECK: [NOT FOR REPLICATION] (condition)
  c.kind = ConstraintKind::Check;
  if (accept("NOT")) {
    expect("FOR");
    expect("REPLICATION");
  }
  expectOp("(");
  size_t b = pos_;
  c.expr = parseExpr();
  c.exprText = exprText(b);
  expectOp(")");
}

void Parser::parseReferences(ConstraintDef& c) {
  expect("REFERENCES");
  c.refTable = parseObjectName();
  if (acceptOp("(")) c.refColumns = parseColumnList();
  while (peek().is("ON") && (peek(1).is("DELETE") || peek(1).is("UPDATE"))) {
    next();
    bool del = next().is("DELETE");
    std::string action;
    if (accept("CASCADE"))
      action = "CASCADE";
    else if (accept("NO")) {
      expect("ACTION");
      action = "NO ACTION";
    } else if (accept("SET")) {
      if (accept("NULL"))
        action = "SET NULL";
      else {
        expect("DEFAULT");
        action = "SET DEFAULT";
      }
    } else
      fail();
    (del ? c.onDelete : c.onUpdate) = action;
  }
  if (peek().is("NOT") && peek(1).is("FOR")) {
    next();
    next();
    expect("REPLICATION");
  }
}

bool Parser::parseColumnConstraint(ColumnDef& col) {
  if (isTableConstraintAhead(*this)) return false;
  ConstraintDef c;
  if (accept("CONSTRAINT")) c.name = parseIdent();
  const Token& t = peek();
  if (t.is("NOT") && peek(1).is("NULL")) {
    next();
    next();
    col.nullable = false;
    return true;
  }
  if (t.is("NULL")) {
    next();
    col.nullable = true;
    return true;
  }
  if (t.is("PRIMARY")) {
    next();
    expect("KEY");
    c.kind = ConstraintKind::PrimaryKey;
    if (accept("CLUSTERED"))
      c.clustered = true;
    else
      accept("NONCLUSTERED");
    c.columns = {col.name};
    if (accept("AUTOINCREMENT")) col.identity = true;  // read back from SQLite's own text
    parseIndexOptions();
  } else if (t.is("UNIQUE")) {
    next();
    c.kind = ConstraintKind::Unique;
    if (!accept("CLUSTERED")) accept("NONCLUSTERED");
    c.columns = {col.name};
    parseIndexOptions();
  } else if (t.is("DEFAULT")) {
    next();
    c.kind = ConstraintKind::Default;
    size_t b = pos_;
    c.expr = parseExpr();
    c.exprText = exprText(b);
    c.forColumn = col.name;
    if (peek().is("WITH") && peek(1).is("VALUES")) {
      next();
      next();
      c.onUpdate = "WITH VALUES";
    }
  } else if (t.is("CHECK")) {
    next();
    parseCheck(c);
  } else if (t.is("FOREIGN") || t.is("REFERENCES")) {
    if (accept("FOREIGN")) expect("KEY");
    c.kind = ConstraintKind::ForeignKey;
    c.columns = {col.name};
    parseReferences(c);
  } else {
    if (!c.name.empty()) fail();
    return false;
  }
  col.constraints.push_back(std::move(c));
  return true;
}

ColumnDef Parser::parseColumnDef() {
  ColumnDef col;
  col.name = parseIdent();
  if (peek().is("AS")) throwSql(102, "Computed columns are not supported.");
  col.type = parseType();
  while (true) {
    if (accept("IDENTITY")) {
      col.identity = true;
      if (acceptOp("(")) {
        col.identitySeed = wholeNumber(INT64_MAX);
        expectOp(",");
        col.identityStep = wholeNumber(INT64_MAX);
        expectOp(")");
      }
      if (peek().is("NOT") && peek(1).is("FOR")) {
        next();
        next();
        expect("REPLICATION");
      }
      continue;
    }
    if (accept("ROWGUIDCOL")) {
      col.rowguid = true;
      continue;
    }
    if (accept("COLLATE")) {
      col.collation = parseIdent();
      continue;
    }
    if (peek().is("SPARSE") || peek().is("FILESTREAM")) {
      next();
      continue;
    }
    if (!parseColumnConstraint(col)) break;
  }
  return col;
}

ConstraintDef Parser::parseTableConstraint() {
  ConstraintDef c;
  if (accept("CONSTRAINT")) c.name = parseIdent();
  if (accept("PRIMARY")) {
    expect("KEY");
    c.kind = ConstraintKind::PrimaryKey;
    if (accept("CLUSTERED"))
      c.clustered = true;
    else
      accept("NONCLUSTERED");
    for (auto& ic : parseIndexColumns()) {
      c.columns.push_back(ic.name);
      c.descending.push_back(ic.desc);
    }
    parseIndexOptions();
  } else if (accept("UNIQUE")) {
    c.kind = ConstraintKind::Unique;
    if (!accept("CLUSTERED")) accept("NONCLUSTERED");
    for (auto& ic : parseIndexColumns()) {
      c.columns.push_back(ic.name);
      c.descending.push_back(ic.desc);
    }
    parseIndexOptions();
  } else if (accept("FOREIGN")) {
    expect("KEY");
    c.kind = ConstraintKind::ForeignKey;
    expectOp("(");
    c.columns = parseColumnList();
    parseReferences(c);
  } else if (accept("CHECK")) {
    parseCheck(c);
  } else if (accept("DEFAULT")) {
    c.kind = ConstraintKind::Default;
    size_t b = pos_;
    c.expr = parseExpr();
    c.exprText = exprText(b);
    expect("FOR");
    c.forColumn = parseIdent();
    if (peek().is("WITH") && peek(1).is("VALUES")) {
      next();
      next();
    }
  } else {
    fail();
  }
  return c;
}

StmtPtr Parser::parseCreateTable(size_t) {
  auto s = makeStmt(StmtKind::CreateTable);
  s->table = parseObjectName();
  parseTableElements(*s);
  return s;
}

void Parser::parseTableElements(Statement& s) {
  expectOp("(");
  do {
    if (peek().isOp(")")) break;  // a trailing comma is accepted by SQL Server
    if (isConstraintStart(*this))
      s.constraints.push_back(parseTableConstraint());
    else
      s.columnDefs.push_back(parseColumnDef());
  } while (acceptOp(",") || isTableConstraintAhead(*this));
  expectOp(")");
  parseIndexOptions();
}

StmtPtr Parser::parseCreateIndex(size_t, bool unique) {
  auto s = makeStmt(StmtKind::CreateIndex);
  s->unique = unique;
  s->name2 = parseIdent();
  expect("ON");
  s->table = parseObjectName();
  s->indexColumns = parseIndexColumns();
  if (accept("INCLUDE")) {
    expectOp("(");
    s->includeColumns = parseColumnList();
  }
  if (accept("WHERE")) s->where = parseExpr();
  parseIndexOptions();
  return s;
}

StmtPtr Parser::parseRoutine(size_t start, bool isAlter, bool orAlter) {
  bool function = peek().is("FUNCTION");
  next();  // PROCEDURE / PROC / FUNCTION
  auto s = makeStmt(function ? StmtKind::CreateFunction : StmtKind::CreateProcedure);
  s->isAlter = isAlter;
  s->orAlter = orAlter;
  s->table = parseObjectName();
  bool paren = acceptOp("(");
  if (!(paren && peek().isOp(")"))) {
    while (peek().kind == Tok::Variable) {
      ProcParam p;
      p.name = toLowerAscii(next().text);
      accept("AS");
      p.type = parseType();
      if (accept("VARYING")) {
      }
      if (acceptOp("=")) p.defaultValue = parseExpr();
      if (accept("OUTPUT") || accept("OUT")) p.output = true;
      accept("READONLY");
      s->params.push_back(std::move(p));
      if (!acceptOp(",")) break;
    }
  }
  if (paren) expectOp(")");
  if (function) {
    expect("RETURNS");
    if (peek().is("TABLE") || peek(1).is("TABLE"))
      throwSql(102, "Table-valued functions are not supported.");
    s->returns = parseType();
  }
  if (accept("WITH")) {
    do parseIdent();  // ENCRYPTION, RECOMPILE, SCHEMABINDING, EXECUTE AS ...
    while (acceptOp(","));
  }
  if (!function || peek().is("AS")) expect("AS");
  // the body reaches to the end of the batch
  while (!(peek().kind == Tok::End || peek().kind == Tok::BatchEnd)) {
    if (acceptOp(";")) continue;
    s->body.push_back(parseStatement());
  }
  // the text to the end of the batch, comments after the last statement included (SQL Server
  // keeps them, and scripts look for version marks in them)
  size_t b = toks_[start].begin;
  size_t e = std::max(b, peek().begin);
  while (e > b && std::isspace(static_cast<unsigned char>(source_[e - 1]))) --e;
  s->definitionText = std::string(source_.substr(b, e - b));
  return s;
}

StmtPtr Parser::parseCreateView(size_t start, bool isAlter) {
  next();  // VIEW
  auto s = makeStmt(StmtKind::CreateView);
  s->isAlter = isAlter;
  s->table = parseObjectName();
  if (acceptOp("(")) s->columns = parseColumnList();
  if (accept("WITH")) {
    do parseIdent();
    while (acceptOp(","));
  }
  expect("AS");
  s->query = parseQuery();
  size_t b = toks_[start].begin;
  s->definitionText = std::string(source_.substr(b, toks_[pos_ - 1].end - b));
  return s;
}

StmtPtr Parser::parseCreate() {
  size_t start = pos_;
  expect("CREATE");
  bool orAlter = false;
  if (peek().is("OR") && peek(1).is("ALTER")) {
    next();
    next();
    orAlter = true;
  }
  if (accept("TABLE")) return parseCreateTable(start);
  bool unique = accept("UNIQUE");
  if (!accept("CLUSTERED")) accept("NONCLUSTERED");
  if (accept("INDEX")) return parseCreateIndex(start, unique);
  if (peek().is("PROCEDURE") || peek().is("PROC") || peek().is("FUNCTION"))
    return parseRoutine(start, false, orAlter);
  if (peek().is("VIEW")) return parseCreateView(start, orAlter);
  if (peek().is("TRIGGER")) throwSql(102, "Triggers are not supported.");
  if (accept("SCHEMA")) {
    // CREATE SCHEMA name [AUTHORIZATION owner]; the schema's own elements are not supported
    auto s = makeStmt(StmtKind::CreateSchema);
    s->name2 = parseIdent();
    if (accept("AUTHORIZATION")) parseIdent();
    if (!atStatementEnd())
      throwSql(102, "CREATE SCHEMA with statements of its own is not supported.");
    return s;
  }
  if (peek().is("STATISTICS")) {
    while (!atStatementEnd() && !(isReserved(peek()) && !peek().is("STATISTICS") &&
                                  !peek().is("ON") && !peek().is("WITH")))
      next();
    return makeStmt(StmtKind::UpdateStatistics);
  }
  fail();
}

StmtPtr Parser::parseAlterTable() {
  auto s = makeStmt(StmtKind::AlterTable);
  s->table = parseObjectName();
  bool checkWritten = false;
  if (accept("WITH")) {
    if (accept("CHECK"))
      s->withCheck = checkWritten = true;
    else
      expect("NOCHECK");
  } else {
    s->withCheck = true;  // a new constraint is checked against the rows unless WITH NOCHECK
  }
  if (accept("ADD")) {
    if (isConstraintStart(*this) || peek().is("DEFAULT")) {
      s->alter = AlterAction::AddConstraint;
      do s->constraints.push_back(parseTableConstraint());
      while (acceptOp(","));
    } else {
      s->alter = AlterAction::AddColumns;
      do {
        if (isConstraintStart(*this))
          s->constraints.push_back(parseTableConstraint());
        else
          s->columnDefs.push_back(parseColumnDef());
      } while (acceptOp(","));
    }
    return s;
  }
  if (accept("DROP")) {
    s->alter = accept("COLUMN") ? AlterAction::DropColumn : AlterAction::DropConstraint;
    if (s->alter == AlterAction::DropConstraint) accept("CONSTRAINT");
    s->ifExists = acceptIfExists();
    do s->columns.push_back(parseIdent());
    while (acceptOp(","));
    return s;
  }
  if (accept("ALTER")) {
    expect("COLUMN");
    s->alter = AlterAction::AlterColumn;
    s->columnDefs.push_back(parseColumnDef());
    return s;
  }
  if (accept("CHECK") || accept("NOCHECK")) {
    bool check = toks_[pos_ - 1].is("CHECK");
    s->alter = check ? AlterAction::CheckConstraint : AlterAction::NoCheckConstraint;
    s->withCheck = checkWritten;  // a constraint switched on again is trusted only WITH CHECK
    expect("CONSTRAINT");
    if (accept("ALL"))
      s->columns.push_back("ALL");
    else
      do s->columns.push_back(parseIdent());
      while (acceptOp(","));
    return s;
  }
  fail();
}

StmtPtr Parser::parseAlter() {
  size_t start = pos_;
  expect("ALTER");
  if (accept("TABLE")) return parseAlterTable();
  if (peek().is("PROCEDURE") || peek().is("PROC") || peek().is("FUNCTION"))
    return parseRoutine(start, true, false);
  if (peek().is("VIEW")) return parseCreateView(start, true);
  if (accept("DATABASE")) return parseAlterDatabase();
  if (accept("INDEX")) {
    // storage settings: accepted and ignored
    while (!atStatementEnd() && peek().kind != Tok::End) {
      if (peek().line != toks_[start].line && isReserved(peek()) && !peek().is("SET") &&
          !peek().is("ON") && !peek().is("OFF") && !peek().is("WITH"))
        break;
      next();
    }
    return makeStmt(StmtKind::Empty);
  }
  fail();
}

StmtPtr Parser::parseAlterDatabase() {
  // ALTER DATABASE name|CURRENT SET option [= value | value] [, ...] [WITH ROLLBACK ... | NO_WAIT];
  // other forms (COLLATE, MODIFY FILE, ADD FILE ...) become one option named by their words
  auto s = makeStmt(StmtKind::AlterDatabase);
  s->name2 = parseIdent();
  if (!accept("SET")) {
    if (peek().kind != Tok::Ident) fail();
    std::string words = toUpperAscii(next().text);
    if ((words == "MODIFY" || words == "ADD" || words == "REMOVE") && peek().kind == Tok::Ident)
      words += " " + toUpperAscii(next().text);
    s->databaseOptions.push_back({words, ""});
    while (!atStatementEnd() && !(peek().line != toks_[pos_ - 1].line && isReserved(peek())))
      next();
    return s;
  }
  do {
    if (peek().kind != Tok::Ident) fail();
    std::pair<std::string, std::string> option{toUpperAscii(next().text), ""};
    bool assigned = acceptOp("=");
    if (assigned || (!atStatementEnd() && !peek().isOp(",") && !peek().is("WITH") &&
                     !peek().isOp("(") && peek().line == toks_[pos_ - 1].line)) {
      const Token& v = next();
      option.second = v.kind == Tok::Ident ? toUpperAscii(v.text) : v.text;
      if (peek().is("SECONDS") || peek().is("MINUTES"))
        option.second += " " + toUpperAscii(next().text);
    }
    if (peek().isOp("(")) skipParenthesised();  // FILESTREAM (...), CHANGE_TRACKING = ON (...)
    s->databaseOptions.push_back(std::move(option));
  } while (acceptOp(","));
  if (accept("WITH")) {
    // the end of other sessions' transactions: there are none to end here
    if (accept("ROLLBACK")) {
      if (accept("AFTER")) {
        next();
        accept("SECONDS");
      } else {
        expect("IMMEDIATE");
      }
    } else {
      expect("NO_WAIT");
    }
  }
  return s;
}

StmtPtr Parser::parseDrop() {
  expect("DROP");
  StmtKind kind;
  if (accept("TABLE"))
    kind = StmtKind::DropTable;
  else if (accept("INDEX"))
    kind = StmtKind::DropIndex;
  else if (accept("PROCEDURE") || accept("PROC"))
    kind = StmtKind::DropProcedure;
  else if (accept("FUNCTION"))
    kind = StmtKind::DropFunction;
  else if (accept("VIEW"))
    kind = StmtKind::DropView;
  else if (accept("TRIGGER"))
    kind = StmtKind::DropTrigger;
  else if (accept("SCHEMA"))
    kind = StmtKind::DropSchema;
  else if (accept("STATISTICS")) {
    do parseName();
    while (acceptOp(","));
    return makeStmt(StmtKind::Empty);
  } else
    fail();
  auto s = makeStmt(kind);
  s->ifExists = acceptIfExists();
  do {
    Name n = parseName();
    if (kind != StmtKind::DropIndex) foldSchema(n);  // DROP INDEX table.index names no schema
    if (kind == StmtKind::DropIndex && accept("ON")) {
      // DROP INDEX name ON table
      s->name2 = n.last();
      s->table = parseObjectName();
      n.parts = {s->table.last(), s->name2};
    }
    s->names.push_back(std::move(n));
  } while (acceptOp(","));
  return s;
}

}  // namespace tsql::detail
