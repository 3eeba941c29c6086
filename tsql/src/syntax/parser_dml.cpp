// INSERT, UPDATE and DELETE in their T-SQL forms.
#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

StmtPtr Parser::parseInsert() {
  expect("INSERT");
  auto s = makeStmt(StmtKind::Insert);
  accept("INTO");
  s->table = parseTableName();
  skipTableHints();
  if (peek().isOp("(") && !peek(1).is("SELECT")) {
    next();
    s->columns = parseColumnList();
  }
  parseOutput(*s);
  if (accept("DEFAULT")) {
    expect("VALUES");
    s->defaultValues = true;
  } else if (accept("VALUES")) {
    parseValueRows(s->values);
  } else if (peek().is("EXEC") || peek().is("EXECUTE")) {
    s->execSource = parseExec();
  } else if (peek().is("SELECT") || (peek().isOp("(") && peek(1).is("SELECT"))) {
    s->query = parseQuery();
  } else {
    fail();
  }
  return s;
}

StmtPtr Parser::parseUpdate() {
  expect("UPDATE");
  auto s = makeStmt(StmtKind::Update);
  if (accept("TOP")) {
    expectOp("(");
    s->top = parseExpr();
    expectOp(")");
  }
  s->table = parseTableName();
  skipTableHints();
  expect("SET");
  parseSetList(s->sets);
  parseOutput(*s);
  if (accept("FROM")) s->from = parseFromList();
  if (accept("WHERE") && !parseCurrentOf(*s)) s->where = parseExpr();
  return s;
}

void Parser::parseValueRows(std::vector<std::vector<ExprPtr>>& rows) {
  do {
    expectOp("(");
    std::vector<ExprPtr> row;
    do row.push_back(parseExpr());
    while (acceptOp(","));
    expectOp(")");
    rows.push_back(std::move(row));
  } while (acceptOp(","));
}

void Parser::parseSetList(std::vector<Assignment>& sets) {
  do {
    Assignment a;
    if (peek().kind == Tok::Variable) {
      a.variable = toLowerAscii(next().text);
      if (!peek().isOp("=") &&
          !(peek().kind == Tok::Op && peek().text.size() == 2 && peek().text[1] == '='))
        fail();
      a.op = next().text;
      // @v = column = expression
      if (isIdentToken(peek()) && peek(1).isOp("=")) {
        a.column = parseName();
        expectOp("=");
      }
    } else {
      a.column = parseName();
      const Token& op = next();
      if (op.kind != Tok::Op || (op.text != "=" && !(op.text.size() == 2 && op.text[1] == '=')))
        fail();
      a.op = op.text;
    }
    a.value = parseExpr();
    sets.push_back(std::move(a));
  } while (acceptOp(","));
}

StmtPtr Parser::parseDelete() {
  expect("DELETE");
  auto s = makeStmt(StmtKind::Delete);
  if (accept("TOP")) {
    expectOp("(");
    s->top = parseExpr();
    expectOp(")");
  }
  accept("FROM");
  s->table = parseTableName();
  skipTableHints();
  parseOutput(*s);
  // "DELETE FROM t x WHERE ..." is not T-SQL; an alias is only named through a second FROM
  if (accept("FROM")) s->from = parseFromList();
  if (accept("WHERE") && !parseCurrentOf(*s)) s->where = parseExpr();
  return s;
}

}  // namespace tsql::detail
