// SELECT: compound queries, select lists, FROM with joins, ORDER BY.
#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

QueryPtr Parser::parseQuery() {
  DepthGuard guard(*this);
  if (peek().is("WITH")) fail();  // a common table expression stands only before a statement
  auto q = std::make_unique<Query>();
  parseQueryTerm(*q);
  while (true) {
    std::string op;
    if (accept("UNION")) {
      op = accept("ALL") ? "UNION ALL" : "UNION";
    } else if (accept("EXCEPT")) {
      op = "EXCEPT";
    } else if (accept("INTERSECT")) {
      op = "INTERSECT";
    } else {
      break;
    }
    q->setOps.push_back(op);
    parseQueryTerm(*q);
  }
  if (peek().is("ORDER") && peek(1).is("BY")) q->orderBy = parseOrderBy();
  if (peek().is("OFFSET")) {
    next();
    q->offset = parseExpr();
    if (!accept("ROWS")) expect("ROW");
    if (accept("FETCH")) {
      if (!accept("NEXT")) expect("FIRST");
      q->fetch = parseExpr();
      if (!accept("ROWS")) expect("ROW");
      expect("ONLY");
    }
  }
  if (peek().is("FOR") && peek(1).is("XML")) q->forXml = parseForXml();
  // a single select keeps its ORDER BY in the core too, so that TOP can use it
  return q;
}

void Parser::parseQueryTerm(Query& q) {
  if (acceptOp("(")) {
    auto inner = parseQuery();
    expectOp(")");
    if (inner->cores.size() != 1) fail();  // nested compound queries are not supported
    SelectCore core = std::move(inner->cores[0]);
    core.orderBy = std::move(inner->orderBy);
    q.cores.push_back(std::move(core));
    return;
  }
  SelectCore core;
  parseSelectCore(core);
  q.cores.push_back(std::move(core));
}

void Parser::parseSelectCore(SelectCore& core) {
  expect("SELECT");
  if (accept("DISTINCT"))
    core.distinct = true;
  else
    accept("ALL");
  if (accept("TOP")) {
    if (acceptOp("(")) {
      core.top = parseExpr();
      expectOp(")");
    } else {
      const Token& t = next();
      if (t.kind != Tok::Number && t.kind != Tok::Variable) fail();
      core.top = makeExpr(t.kind == Tok::Number ? ExprKind::Integer : ExprKind::Variable);
      core.top->text = t.kind == Tok::Number ? t.text : toLowerAscii(t.text);
    }
    if (accept("PERCENT")) core.topPercent = true;
    if (accept("WITH")) expect("TIES");
  }
  parseSelectItems(core);
  if (accept("INTO")) core.into = parseObjectName();
  if (accept("FROM")) core.from = parseFromList();
  if (accept("WHERE")) core.where = parseExpr();
  if (peek().is("GROUP")) {
    next();
    expect("BY");
    do core.groupBy.push_back(parseExpr());
    while (acceptOp(","));
  }
  if (accept("HAVING")) core.having = parseExpr();
}

void Parser::parseSelectItems(SelectCore& core) {
  do {
    SelectItem item;
    const Token& t = peek();
    static constexpr std::string_view assignOps[] = {
        "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="};
    bool assign = false;
    for (auto op : assignOps)
      if (peek(1).isOp(op)) assign = true;
    if (t.kind == Tok::Variable && assign) {
      item.assignTo = toLowerAscii(next().text);
      item.assignOp = next().text;
      item.expr = parseExpr();
    } else if ((isIdentToken(t) || t.kind == Tok::String) && peek(1).isOp("=")) {
      item.alias = next().text;  // alias = expression
      next();
      item.expr = parseExpr();
    } else {
      item.expr = parseExpr();
      item.alias = parseOptionalAlias();
    }
    core.items.push_back(std::move(item));
  } while (acceptOp(","));
}

std::string Parser::parseOptionalAlias() {
  if (accept("AS")) {
    const Token& t = next();
    if (t.kind == Tok::Ident || t.kind == Tok::QuotedIdent || t.kind == Tok::String ||
        t.kind == Tok::NString)
      return t.text;
    fail();
  }
  const Token& t = peek();
  if (isIdentToken(t) || t.kind == Tok::String) {
    next();
    return t.text;
  }
  return {};
}

std::vector<OrderItem> Parser::parseOrderBy() {
  expect("ORDER");
  expect("BY");
  std::vector<OrderItem> items;
  do {
    OrderItem item;
    item.expr = parseExpr();
    if (accept("DESC"))
      item.desc = true;
    else
      accept("ASC");
    items.push_back(std::move(item));
  } while (acceptOp(","));
  return items;
}

std::vector<TableRefPtr> Parser::parseFromList() {
  std::vector<TableRefPtr> list;
  do list.push_back(parseTableSource());
  while (acceptOp(","));
  return list;
}

namespace {

bool joinAhead(const Parser& p, JoinType& type, int& words) {
  const Token& a = p.peek();
  const Token& b = p.peek(1);
  const Token& c = p.peek(2);
  if (a.is("JOIN")) {
    type = JoinType::Inner;
    words = 1;
    return true;
  }
  if (a.is("INNER") && b.is("JOIN")) {
    type = JoinType::Inner;
    words = 2;
    return true;
  }
  if (a.is("CROSS") && b.is("JOIN")) {
    type = JoinType::Cross;
    words = 2;
    return true;
  }
  auto outer = [&](JoinType t) {
    type = t;
    if (b.is("JOIN")) {
      words = 2;
      return true;
    }
    if (b.is("OUTER") && c.is("JOIN")) {
      words = 3;
      return true;
    }
    return false;
  };
  if (a.is("LEFT")) return outer(JoinType::Left);
  if (a.is("RIGHT")) return outer(JoinType::Right);
  if (a.is("FULL")) return outer(JoinType::Full);
  return false;
}

}  // namespace

TableRefPtr Parser::parseTableSource() {
  auto left = parseTablePrimary();
  JoinType type;
  int words;
  while (joinAhead(*this, type, words)) {
    for (int i = 0; i < words; ++i) next();
    auto right = parseTablePrimary();
    // "A JOIN B JOIN C ON c1 ON c2": the right side is itself a join chain
    JoinType innerType;
    int innerWords;
    while (type != JoinType::Cross && joinAhead(*this, innerType, innerWords)) {
      for (int i = 0; i < innerWords; ++i) next();
      auto j = std::make_unique<TableRef>();
      j->kind = TableRef::Kind::Join;
      j->join = innerType;
      j->left = std::move(right);
      j->right = parseTablePrimary();
      if (innerType != JoinType::Cross) {
        expect("ON");
        j->on = parseExpr();
      }
      j->parenthesised = true;
      right = std::move(j);
    }
    auto j = std::make_unique<TableRef>();
    j->kind = TableRef::Kind::Join;
    j->join = type;
    j->left = std::move(left);
    j->right = std::move(right);
    if (type != JoinType::Cross) {
      expect("ON");
      j->on = parseExpr();
    }
    left = std::move(j);
  }
  return left;
}

void Parser::skipTableHints() {
  // WITH (NOLOCK), (NOLOCK), WITH (INDEX(x)): locking hints have no meaning here
  if (peek().is("WITH") && peek(1).isOp("("))
    next();
  else if (!(peek().isOp("(") && peek(1).kind == Tok::Ident &&
             (peek(1).is("NOLOCK") || peek(1).is("READUNCOMMITTED") || peek(1).is("UPDLOCK") ||
              peek(1).is("ROWLOCK") || peek(1).is("HOLDLOCK") || peek(1).is("TABLOCK") ||
              peek(1).is("TABLOCKX") || peek(1).is("READPAST") || peek(1).is("XLOCK") ||
              peek(1).is("PAGLOCK") || peek(1).is("NOWAIT") || peek(1).is("SERIALIZABLE") ||
              peek(1).is("REPEATABLEREAD"))))
    return;
  skipParenthesised();
}

TableRefPtr Parser::parseTablePrimary() {
  DepthGuard guard(*this);
  auto ref = std::make_unique<TableRef>();
  if (peek().isOp("(")) {
    if (peek(1).is("SELECT") || peek(1).is("WITH")) {
      next();
      ref->kind = TableRef::Kind::Subquery;
      ref->query = parseQuery();
      expectOp(")");
      ref->alias = parseOptionalAlias();
      if (peek().isOp("(")) {
        next();
        ref->columnAliases = parseColumnList();
      }
      return ref;
    }
    if (peek(1).is("VALUES")) {
      next();
      next();
      fail();  // table value constructors are not supported
    }
    next();
    auto inner = parseTableSource();
    expectOp(")");
    inner->parenthesised = true;
    return inner;
  }
  ref->kind = TableRef::Kind::Named;
  ref->name = parseTableName();
  skipTableHints();
  ref->alias = parseOptionalAlias();
  skipTableHints();
  // a table of another schema is named by its own name in the statement (Queue.Id for Jobs.Queue)
  const std::string& stored = ref->name.last();
  if (ref->alias.empty() && ref->name.parts.size() >= 2 && stored.find('.') != std::string::npos)
    ref->alias = stored.substr(stored.find('.') + 1);
  return ref;
}

std::vector<std::string> Parser::parseColumnList() {
  // after "(": names up to ")"
  std::vector<std::string> cols;
  do cols.push_back(parseIdent());
  while (acceptOp(","));
  expectOp(")");
  return cols;
}

}  // namespace tsql::detail
