// Batch statements: DECLARE, SET, PRINT, IF, WHILE, blocks, TRY/CATCH, RAISERROR, THROW,
// transactions, EXEC and RETURN.
#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

StmtPtr Parser::parseDeclare() {
  expect("DECLARE");
  auto s = makeStmt(StmtKind::Declare);
  do {
    const Token& t = next();
    if (t.kind != Tok::Variable) {
      if (s->decls.empty() &&
          (peek().is("CURSOR") || peek().is("INSENSITIVE") || peek().is("SCROLL")))
        return parseDeclareCursor(t.text);
      fail();
    }
    if (peek().is("CURSOR"))
      throwSql(102, "Cursor variables are not supported: declare the cursor by name.");
    VariableDecl d;
    d.name = toLowerAscii(t.text);
    accept("AS");
    if (accept("TABLE")) {
      d.isTable = true;
      d.tableDef = makeStmt(StmtKind::CreateTable);
      d.tableDef->table.parts = {d.name};
      parseTableElements(*d.tableDef);
      s->decls.push_back(std::move(d));
      continue;
    }
    d.type = parseType();
    if (acceptOp("=")) d.init = parseExpr();
    s->decls.push_back(std::move(d));
  } while (acceptOp(","));
  return s;
}

StmtPtr Parser::parseSet() {
  expect("SET");
  if (peek().kind == Tok::Variable) {
    auto s = makeStmt(StmtKind::Set);
    s->option = toLowerAscii(next().text);
    const Token& op = next();
    if (op.kind != Tok::Op || (op.text != "=" && !(op.text.size() == 2 && op.text[1] == '=')))
      fail();
    s->optionValue = op.text;
    s->expr = parseExpr();
    return s;
  }
  // connection settings
  auto s = makeStmt(StmtKind::SetOption);
  s->option = toUpperAscii(parseIdent());
  if (s->option == "TRANSACTION") {
    while (!atStatementEnd() && !(isReserved(peek()) && !peek().is("READ")))
      next();  // ISOLATION LEVEL ...
    while (peek().is("READ") || peek().is("COMMITTED") || peek().is("UNCOMMITTED") ||
           peek().is("SERIALIZABLE") || peek().is("SNAPSHOT") || peek().is("REPEATABLE"))
      next();
    return s;
  }
  if (s->option == "IDENTITY_INSERT") {
    s->table = parseObjectName();
  } else {
    // several options may share one value: SET ANSI_NULLS, QUOTED_IDENTIFIER ON
    while (acceptOp(",")) s->columns.push_back(toUpperAscii(parseIdent()));
  }
  const Token& v = next();
  if (v.kind == Tok::End) fail();
  s->optionValue = v.text;
  return s;
}

StmtPtr Parser::parsePrint() {
  expect("PRINT");
  auto s = makeStmt(StmtKind::Print);
  s->expr = parseExpr();
  return s;
}

namespace {

// Whether an expression is a condition (a comparison, EXISTS, IN, LIKE ...), as IF and WHILE
// need: SQL Server refuses a value there when it compiles the batch.
bool isCondition(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Exists:
    case ExprKind::InList:
    case ExprKind::InQuery:
    case ExprKind::Between:
    case ExprKind::Like:
    case ExprKind::IsNull:
      return true;
    case ExprKind::Unary:
      return e.op == "NOT" && !e.args.empty() && isCondition(*e.args[0]);
    case ExprKind::Binary_: {
      static constexpr std::string_view comparisons[] = {"=", "<>", "<", ">", "<=", ">="};
      if (e.op == "AND" || e.op == "OR") return isCondition(*e.args[0]) && isCondition(*e.args[1]);
      for (auto c : comparisons)
        if (e.op == c) return true;
      return false;
    }
    default:
      return false;
  }
}

}  // namespace

ExprPtr Parser::parseCondition() {
  ExprPtr e = parseExpr();
  if (!isCondition(*e))
    throwSyntax(4145,
                "An expression of non-boolean type specified in a context where a condition is "
                "expected, near '" +
                    peek().text + "'.",
                peek().text);
  return e;
}

StmtPtr Parser::parseIf() {
  expect("IF");
  auto s = makeStmt(StmtKind::If);
  s->expr = parseCondition();
  while (acceptOp(";")) {
  }
  s->thenStmt = parseStatement();
  while (acceptOp(";")) {
  }
  if (accept("ELSE")) s->elseStmt = parseStatement();
  return s;
}

StmtPtr Parser::parseWhile() {
  expect("WHILE");
  auto s = makeStmt(StmtKind::While);
  s->expr = parseCondition();
  s->thenStmt = parseStatement();
  return s;
}

StmtPtr Parser::parseBlockBody(StmtPtr block) {
  parseStatementsUntilEnd(block->body, "");
  return block;
}

StmtPtr Parser::parseBegin() {
  if (peek(1).is("TRAN") || peek(1).is("TRANSACTION") || peek(1).is("DISTRIBUTED")) {
    next();
    accept("DISTRIBUTED");
    next();
    auto s = makeStmt(StmtKind::BeginTran);
    if (peek().kind == Tok::Ident && !isReserved(peek()))
      s->option = next().text;
    else if (peek().kind == Tok::Variable)
      s->option = next().text;
    if (accept("WITH")) {
      expect("MARK");
      if (peek().kind == Tok::String) next();
    }
    return s;
  }
  if (peek(1).is("TRY")) return parseTryCatch();
  expect("BEGIN");
  return parseBlockBody(makeStmt(StmtKind::Block));
}

StmtPtr Parser::parseTryCatch() {
  expect("BEGIN");
  expect("TRY");
  auto s = makeStmt(StmtKind::TryCatch);
  parseStatementsUntilEnd(s->body, "TRY");
  while (acceptOp(";")) {
  }
  expect("BEGIN");
  expect("CATCH");
  parseStatementsUntilEnd(s->catchBody, "CATCH");
  return s;
}

StmtPtr Parser::parseRaiserror() {
  expect("RAISERROR");
  auto s = makeStmt(StmtKind::Raiserror);
  expectOp("(");
  s->expr = parseExpr();
  while (acceptOp(",")) s->args.push_back(parseExpr());
  expectOp(")");
  if (accept("WITH")) {
    do s->raiserrorWith.push_back(toUpperAscii(parseIdent()));
    while (acceptOp(","));
  }
  return s;
}

StmtPtr Parser::parseThrow() {
  expect("THROW");
  auto s = makeStmt(StmtKind::Throw);
  if (atStatementEnd() || isReserved(peek())) return s;  // re-throw inside CATCH
  s->args.push_back(parseExpr());
  expectOp(",");
  s->args.push_back(parseExpr());
  expectOp(",");
  s->args.push_back(parseExpr());
  return s;
}

StmtPtr Parser::parseTransaction(StmtKind kind) {
  next();  // COMMIT / ROLLBACK / SAVE
  auto s = makeStmt(kind);
  if (accept("TRAN") || accept("TRANSACTION") || accept("WORK")) {
    if ((peek().kind == Tok::Ident && !isReserved(peek())) || peek().kind == Tok::Variable)
      s->option = next().text;
  }
  return s;
}

StmtPtr Parser::parseReturn() {
  expect("RETURN");
  auto s = makeStmt(StmtKind::Return);
  const Token& t = peek();
  bool value = t.kind == Tok::Number || t.kind == Tok::Variable || t.kind == Tok::String ||
               t.kind == Tok::NString || t.isOp("(") || t.isOp("-") || t.is("CASE") ||
               t.is("CAST") || t.is("CONVERT") || t.is("NULL") ||
               (t.kind == Tok::Ident && !isReserved(t) && (peek(1).isOp("(") || peek(1).isOp(".")));
  if (value) s->expr = parseExpr();
  return s;
}

StmtPtr Parser::parseExec() {
  auto s = makeStmt(StmtKind::Exec);
  int line = peek().line;
  if (peek().is("EXEC") || peek().is("EXECUTE")) next();
  if (peek().isOp("(")) {
    // EXEC ('dynamic sql')
    next();
    s->kind = StmtKind::ExecSql;
    s->execName = parseExpr();
    expectOp(")");
    return s;
  }
  if (peek().kind == Tok::Variable && peek(1).isOp("=")) {
    s->returnVariable = toLowerAscii(next().text);
    next();
  }
  s->table = parseObjectName();
  line = toks_[pos_ - 1].line;
  auto argStarts = [&]() {
    const Token& t = peek();
    if (t.kind == Tok::Number || t.kind == Tok::String || t.kind == Tok::NString ||
        t.kind == Tok::Variable || t.kind == Tok::Binary || t.isOp("-") || t.isOp("(") ||
        t.is("NULL") || t.is("DEFAULT"))
      return true;
    return t.kind == Tok::Ident && !isReserved(t) && t.line == line;
  };
  if (argStarts()) {
    do {
      ExecArg a;
      if (peek().kind == Tok::Variable && peek(1).isOp("=")) {
        a.name = toLowerAscii(next().text);
        next();
      }
      if (accept("DEFAULT")) {
        a.isDefault = true;
      } else if (peek().kind == Tok::Ident && !isReserved(peek()) && !peek(1).isOp("(") &&
                 !peek(1).isOp(".")) {
        // a bare word is a string
        a.value = makeExpr(ExprKind::String);
        a.value->text = next().text;
      } else {
        a.value = parseExpr();
      }
      if (accept("OUTPUT") || accept("OUT")) a.output = true;
      s->execArgs.push_back(std::move(a));
    } while (acceptOp(","));
  }
  if (accept("WITH")) {
    expect("RECOMPILE");
  }
  return s;
}

}  // namespace tsql::detail
