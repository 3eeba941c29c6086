// Token handling, reserved words and the statement dispatch of the parser.
#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_set>

#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

Expr::Expr() = default;
Expr::~Expr() = default;
Expr::Expr(ExprKind k) : kind(k) {}
Statement::Statement() = default;
Statement::~Statement() = default;

DepthGuard::DepthGuard(Parser& p, int levels) : p_(p) {
  while (levels_ < levels) deeper();
}

void DepthGuard::deeper() {
  if (p_.depth_ >= 200)
    throwSql(191,
             "Some part of your SQL statement is nested too deeply. Rewrite the query or break it "
             "up into smaller queries.");
  ++p_.depth_;
  ++levels_;
}

StmtPtr makeStmt(StmtKind kind) {
  auto s = std::make_unique<Statement>();
  s->kind = kind;
  return s;
}

ExprPtr makeExpr(ExprKind kind) { return std::make_unique<Expr>(kind); }

namespace {

// Words that end an expression or a statement and therefore can never be an alias.
constexpr std::array kReserved = {
    "ADD",        "ALL",       "ALTER",     "AND",        "ANY",          "AS",       "ASC",
    "BEGIN",      "BETWEEN",   "BREAK",     "BY",         "CASCADE",      "CASE",     "CATCH",
    "CHECK",      "CLOSE",     "CLUSTERED", "COLLATE",    "COLUMN",       "COMMIT",   "COMPUTE",
    "CONSTRAINT", "CONTINUE",  "CREATE",    "CROSS",      "CURRENT",      "CURSOR",   "DEALLOCATE",
    "DECLARE",    "DEFAULT",   "DELETE",    "DENY",       "DESC",         "DISTINCT", "DROP",
    "ELSE",       "END",       "ESCAPE",    "EXCEPT",     "EXEC",         "EXECUTE",  "EXISTS",
    "FETCH",      "FOR",       "FOREIGN",   "FROM",       "FULL",         "FUNCTION", "GOTO",
    "GRANT",      "GROUP",     "HAVING",    "IDENTITY",   "IF",           "IN",       "INDEX",
    "INNER",      "INSERT",    "INTERSECT", "INTO",       "IS",           "JOIN",     "KEY",
    "LEFT",       "LIKE",      "MERGE",     "NOCHECK",    "NONCLUSTERED", "NOT",      "NULL",
    "OF",         "OFF",       "ON",        "OPEN",       "OPTION",       "OR",       "ORDER",
    "OUTER",      "OVER",      "PERCENT",   "PIVOT",      "DBCC",         "PRIMARY",  "PRINT",
    "PROC",       "PROCEDURE", "RAISERROR", "REFERENCES", "RETURN",       "REVOKE",   "RIGHT",
    "ROLLBACK",   "SAVE",      "SELECT",    "SET",        "STATISTICS",   "TABLE",    "THEN",
    "THROW",      "TO",        "TOP",       "TRAN",       "TRANSACTION",  "TRIGGER",  "TRUNCATE",
    "TRY",        "UNION",     "UNIQUE",    "UNPIVOT",    "UPDATE",       "USE",      "VALUES",
    "VIEW",       "WAITFOR",   "WHEN",      "WHERE",      "WHILE",        "WITH",     "OUTPUT",
    "APPLY"};

}  // namespace

Parser::Parser(std::string_view source, SourceForm form)
    : source_(source), toks_(tokenize(source, form)) {}

const Token& Parser::peek(size_t ahead) const {
  size_t i = std::min(pos_ + ahead, toks_.size() - 1);
  return toks_[i];
}

const Token& Parser::next() {
  const Token& t = toks_[pos_];
  if (pos_ + 1 < toks_.size()) ++pos_;
  return t;
}

bool Parser::accept(std::string_view keyword) {
  if (peek().is(keyword)) {
    next();
    return true;
  }
  return false;
}

bool Parser::acceptOp(std::string_view op) {
  if (peek().isOp(op)) {
    next();
    return true;
  }
  return false;
}

void Parser::expect(std::string_view keyword) {
  if (!accept(keyword)) fail();
}

void Parser::expectOp(std::string_view op) {
  if (!acceptOp(op)) fail();
}

int64_t Parser::wholeNumber(int64_t max) {
  const Token& t = peek();
  const char* end = t.text.data() + t.text.size();
  int64_t v = 0;
  auto [stop, ec] = std::from_chars(t.text.data(), end, v);
  if (t.kind != Tok::Number || ec != std::errc() || stop != end || v > max) fail();
  next();
  return v;
}

void Parser::fail() const {
  const Token& t = peek();
  std::string near;
  switch (t.kind) {
    case Tok::End:
      near = "the end of the statement";
      break;
    case Tok::String:
    case Tok::NString:
      near = "'" + t.text + "'";
      break;
    default:
      near = std::string(source_.substr(t.begin, t.end - t.begin));
      break;
  }
  if (t.kind == Tok::End)
    throwSyntax(102, "Incorrect syntax near the end of the statement.",
                source_.substr(t.begin > 30 ? t.begin - 30 : 0));
  SqlError e(102, "Incorrect syntax near '" + near + "'.");
  e.severity = 15;
  e.line = t.line;
  throw e;
}

bool Parser::isReserved(const Token& t) const {
  if (t.kind != Tok::Ident) return false;
  static const std::unordered_set<std::string_view> reserved(kReserved.begin(), kReserved.end());
  return reserved.count(t.upper.size() == t.text.size() ? std::string_view(t.upper)
                                                        : toUpperAscii(t.text)) != 0;
}

bool Parser::isIdentToken(const Token& t) const {
  return t.kind == Tok::QuotedIdent || (t.kind == Tok::Ident && !isReserved(t));
}

bool Parser::atStatementEnd() const {
  const Token& t = peek();
  return t.kind == Tok::End || t.kind == Tok::BatchEnd || t.isOp(";");
}

bool Parser::acceptIfExists() {
  if (!(peek().is("IF") && peek(1).is("EXISTS"))) return false;
  next();
  next();
  return true;
}

void Parser::skipParenthesised() {
  expectOp("(");
  int depth = 1;
  while (depth > 0) {
    const Token& t = next();
    if (t.kind == Tok::End) fail();
    if (t.isOp("(")) ++depth;
    if (t.isOp(")")) --depth;
  }
}

void Parser::parseStatementsUntilEnd(std::vector<StmtPtr>& out, std::string_view word) {
  while (!(peek().is("END") && (word.empty() || peek(1).is(word)))) {
    if (peek().kind == Tok::End || peek().kind == Tok::BatchEnd) fail();
    if (acceptOp(";")) continue;
    out.push_back(parseStatement());
  }
  expect("END");
  if (!word.empty()) expect(word);
}

std::string Parser::parseIdent() {
  const Token& t = peek();
  if (t.kind == Tok::QuotedIdent || t.kind == Tok::Ident) {
    next();
    return t.text;
  }
  fail();
}

Name Parser::parseName() {
  Name n;
  if (!isIdentToken(peek())) fail();
  n.parts.push_back(parseIdent());
  while (peek().isOp(".")) {
    next();
    if (peek().isOp(".")) {  // db..table: the default schema
      n.parts.emplace_back();
      continue;
    }
    n.parts.push_back(parseIdent());
  }
  return n;
}

void foldSchema(Name& n) {
  if (n.parts.size() < 2) return;
  std::string& schema = n.parts[n.parts.size() - 2];
  std::string lower = toLowerAscii(schema);
  if (lower.empty() || lower == "dbo" || lower == "sys" || lower == "information_schema") return;
  n.parts.back() = schema + "." + n.parts.back();
  schema = "dbo";
}

Name Parser::parseObjectName() {
  Name n = parseName();
  foldSchema(n);
  return n;
}

std::string Parser::exprText(size_t beginToken) const {
  size_t b = toks_[beginToken].begin;
  size_t e = pos_ > 0 ? toks_[pos_ - 1].end : b;
  return std::string(source_.substr(b, e > b ? e - b : 0));
}

std::vector<std::vector<StmtPtr>> Parser::parseScript() {
  std::vector<std::vector<StmtPtr>> batches(1);
  while (peek().kind != Tok::End) {
    if (peek().kind == Tok::BatchEnd) {
      batchLine_ = next().line + 1;
      batchStart_ = pos_;
      if (!batches.back().empty()) batches.emplace_back();
      continue;
    }
    if (acceptOp(";")) continue;
    batches.back().push_back(parseStatement());
  }
  if (batches.back().empty() && batches.size() > 1) batches.pop_back();
  return batches;
}

StmtPtr Parser::parseSingle() {
  while (acceptOp(";")) {
  }
  auto s = parseStatement();
  while (acceptOp(";")) {
  }
  if (peek().kind != Tok::End) fail();
  return s;
}

ExprPtr Parser::parseSingleExpr() {
  auto e = parseExpr();
  if (peek().kind != Tok::End) fail();
  return e;
}

StmtPtr Parser::parseStatement() {
  DepthGuard guard(*this);
  size_t startTok = pos_;
  const Token& t = peek();
  StmtPtr s;
  if (t.is("WITH") && peek(1).kind != Tok::Op) {
    s = parseWithStatement();
  } else if (t.is("SELECT") || (t.isOp("(") && peek(1).is("SELECT"))) {
    s = makeStmt(StmtKind::Select);
    s->query = parseQuery();
  } else if (t.is("INSERT")) {
    s = parseInsert();
  } else if (t.is("UPDATE") && peek(1).is("STATISTICS")) {
    next();
    next();
    s = makeStmt(StmtKind::UpdateStatistics);
    s->table = parseObjectName();
    // index or statistics names and WITH options: accepted and ignored
    while (!atStatementEnd() && !(isReserved(peek()) && !peek().is("WITH") && !peek().is("ALL")))
      next();
  } else if (t.is("UPDATE")) {
    s = parseUpdate();
  } else if (t.is("DELETE")) {
    s = parseDelete();
  } else if (t.is("CREATE")) {
    s = parseCreate();
  } else if (t.is("ALTER")) {
    s = parseAlter();
  } else if (t.is("DROP")) {
    s = parseDrop();
  } else if (t.is("DECLARE")) {
    s = parseDeclare();
  } else if (t.is("SET")) {
    s = parseSet();
  } else if (t.is("PRINT")) {
    s = parsePrint();
  } else if (t.is("IF")) {
    s = parseIf();
  } else if (t.is("WHILE")) {
    s = parseWhile();
  } else if (t.is("BEGIN")) {
    s = parseBegin();
  } else if (t.is("BREAK")) {
    next();
    s = makeStmt(StmtKind::Break);
  } else if (t.is("CONTINUE")) {
    next();
    s = makeStmt(StmtKind::Continue);
  } else if (t.is("RETURN")) {
    s = parseReturn();
  } else if (t.is("GOTO")) {
    next();
    s = makeStmt(StmtKind::Goto);
    s->option = toLowerAscii(parseIdent());
  } else if (t.is("RAISERROR")) {
    s = parseRaiserror();
  } else if (t.is("THROW")) {
    s = parseThrow();
  } else if (t.is("COMMIT")) {
    s = parseTransaction(StmtKind::CommitTran);
  } else if (t.is("ROLLBACK")) {
    s = parseTransaction(StmtKind::RollbackTran);
  } else if (t.is("SAVE")) {
    s = parseTransaction(StmtKind::SaveTran);
  } else if (t.is("EXEC") || t.is("EXECUTE")) {
    s = parseExec();
  } else if (t.is("OPEN") || t.is("FETCH") || t.is("CLOSE") || t.is("DEALLOCATE")) {
    s = parseCursorStatement();
  } else if (t.is("MERGE")) {
    s = parseMerge();
  } else if (t.is("WAITFOR")) {
    s = parseWaitfor();
  } else if (t.is("TRUNCATE")) {
    next();
    expect("TABLE");
    s = makeStmt(StmtKind::Truncate);
    s->table = parseObjectName();
  } else if (t.is("DBCC")) {
    // DBCC CHECKIDENT ('table' [, RESEED [, value]]) [WITH NO_INFOMSGS]: the identity counter
    next();
    if (!accept("CHECKIDENT"))
      throwSql(2526, "Incorrect DBCC statement. Only DBCC CHECKIDENT is supported.");
    s = makeStmt(StmtKind::CheckIdent);
    expectOp("(");
    s->expr = parseExpr();
    if (acceptOp(",")) {
      if (accept("RESEED")) {
        s->option = "RESEED";
        if (acceptOp(",")) s->args.push_back(parseExpr());
      } else {
        expect("NORESEED");
      }
    }
    expectOp(")");
    if (accept("WITH")) {
      do parseIdent();
      while (acceptOp(","));
    }
  } else if (t.is("USE")) {
    next();
    s = makeStmt(StmtKind::Use);
    s->option = parseIdent();
  } else if (t.kind == Tok::Ident && peek(1).isOp(":") && !isReserved(t)) {
    s = makeStmt(StmtKind::Label);
    s->option = toLowerAscii(next().text);
    next();
  } else if (t.kind == Tok::Ident && !isReserved(t) &&
             (peek(1).kind == Tok::End || peek(1).kind == Tok::BatchEnd || peek(1).isOp(";") ||
              peek(1).kind == Tok::Ident || peek(1).kind == Tok::Variable ||
              peek(1).kind == Tok::String || peek(1).kind == Tok::NString ||
              peek(1).kind == Tok::Number) &&
             startTok == batchStart_) {
    // A procedure name as the first word of a batch runs the procedure.
    s = parseExec();
  } else {
    fail();
  }
  parseQueryOptions(*s);
  s->begin = toks_[startTok].begin;
  s->line = toks_[startTok].line - batchLine_ + 1;
  s->end = pos_ > startTok ? toks_[pos_ - 1].end : s->begin;
  s->sourceText = std::string(source_.substr(s->begin, s->end - s->begin));
  acceptOp(";");
  return s;
}

}  // namespace tsql::detail
