// Window clauses (f(...) OVER (...)), common table expressions before a statement
// (WITH a AS (...) SELECT|INSERT|UPDATE|DELETE ...) and the statement's OPTION (...) hints.
#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

std::unique_ptr<Window> Parser::parseOver() {
  expect("OVER");
  expectOp("(");
  auto w = std::make_unique<Window>();
  if (accept("PARTITION")) {
    expect("BY");
    do w->partitionBy.push_back(parseExpr());
    while (acceptOp(","));
  }
  if (peek().is("ORDER")) w->orderBy = parseOrderBy();
  if (peek().is("ROWS") || peek().is("RANGE")) {
    w->frameUnit = toUpperAscii(next().text);
    if (accept("BETWEEN")) {
      w->start = parseFrameBound();
      expect("AND");
      w->end = parseFrameBound();
    } else {
      w->start = parseFrameBound();
    }
  }
  expectOp(")");
  return w;
}

std::unique_ptr<Window> Parser::parseWithinGroup() {
  expect("WITHIN");
  expect("GROUP");
  expectOp("(");
  auto w = std::make_unique<Window>();
  w->withinGroup = true;
  w->orderBy = parseOrderBy();
  expectOp(")");
  return w;
}

FrameBound Parser::parseFrameBound() {
  FrameBound b;
  if (accept("UNBOUNDED")) {
    if (accept("PRECEDING")) {
      b.kind = FrameBound::Kind::UnboundedPreceding;
    } else {
      expect("FOLLOWING");
      b.kind = FrameBound::Kind::UnboundedFollowing;
    }
    return b;
  }
  if (accept("CURRENT")) {
    expect("ROW");
    b.kind = FrameBound::Kind::CurrentRow;
    return b;
  }
  b.offset = parseExpr();
  if (accept("PRECEDING")) {
    b.kind = FrameBound::Kind::Preceding;
  } else {
    expect("FOLLOWING");
    b.kind = FrameBound::Kind::Following;
  }
  return b;
}

StmtPtr Parser::parseWithStatement() {
  expect("WITH");
  auto with = std::make_unique<WithClause>();
  do {
    CommonTable t;
    t.name = parseIdent();
    if (acceptOp("(")) t.columns = parseColumnList();
    expect("AS");
    expectOp("(");
    t.query = parseQuery();
    expectOp(")");
    with->tables.push_back(std::move(t));
  } while (acceptOp(","));
  StmtPtr s;
  if (peek().is("SELECT") || (peek().isOp("(") && peek(1).is("SELECT"))) {
    s = makeStmt(StmtKind::Select);
    s->query = parseQuery();
    s->query->with = std::move(with);
    return s;
  }
  if (peek().is("INSERT"))
    s = parseInsert();
  else if (peek().is("UPDATE"))
    s = parseUpdate();
  else if (peek().is("DELETE"))
    s = parseDelete();
  else if (peek().is("MERGE"))
    s = parseMerge();
  else
    fail();
  s->with = std::move(with);
  return s;
}

void Parser::parseQueryOptions(Statement& s) {
  if (!peek().is("OPTION") || !peek(1).isOp("(")) return;
  if (s.kind != StmtKind::Select && s.kind != StmtKind::Insert && s.kind != StmtKind::Update &&
      s.kind != StmtKind::Delete)
    return;
  next();
  expectOp("(");
  WithClause* with = s.with ? s.with.get() : s.query ? s.query->with.get() : nullptr;
  do {
    if (accept("MAXRECURSION")) {
      int64_t n = wholeNumber(32767);
      if (with) with->maxRecursion = static_cast<int>(n);
      continue;
    }
    // other hints (RECOMPILE, MAXDOP n, OPTIMIZE FOR (...), ...) steer SQL Server's plans only
    while (!peek().isOp(",") && !peek().isOp(")")) {
      if (peek().kind == Tok::End) fail();
      if (peek().isOp("("))
        skipParenthesised();
      else
        next();
    }
  } while (acceptOp(","));
  expectOp(")");
}

}  // namespace tsql::detail
