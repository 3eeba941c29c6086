// Expressions: precedence climbing from OR down to the primaries.
#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

namespace {

ExprPtr binary(std::string op, ExprPtr l, ExprPtr r) {
  auto e = makeExpr(ExprKind::Binary_);
  e->op = std::move(op);
  e->args.push_back(std::move(l));
  e->args.push_back(std::move(r));
  return e;
}

bool isComparison(const Token& t) {
  static constexpr std::string_view ops[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
  if (t.kind != Tok::Op) return false;
  for (auto o : ops)
    if (t.text == o) return true;
  return false;
}

}  // namespace

ExprPtr Parser::parseExpr() {
  DepthGuard guard(*this);
  return parseOr();
}

ExprPtr Parser::parseOr() {
  DepthGuard chain(*this, 0);
  auto l = parseAnd();
  while (accept("OR")) {
    chain.deeper();
    l = binary("OR", std::move(l), parseAnd());
  }
  return l;
}

ExprPtr Parser::parseAnd() {
  DepthGuard chain(*this, 0);
  auto l = parseNot();
  while (accept("AND")) {
    chain.deeper();
    l = binary("AND", std::move(l), parseNot());
  }
  return l;
}

ExprPtr Parser::parseNot() {
  DepthGuard guard(*this);
  if (accept("NOT")) {
    auto e = makeExpr(ExprKind::Unary);
    e->op = "NOT";
    e->args.push_back(parseNot());
    return e;
  }
  return parsePredicate();
}

ExprPtr Parser::parsePredicate() {
  if (peek().is("EXISTS")) {
    next();
    expectOp("(");
    auto e = makeExpr(ExprKind::Exists);
    e->query = parseQuery();
    expectOp(")");
    return e;
  }
  DepthGuard chain(*this, 0);
  auto l = parseAdditive();
  while (true) {
    if (isComparison(peek())) {
      chain.deeper();
      std::string op = next().text;
      if (op == "!=") op = "<>";
      if (op == "!<") op = ">=";
      if (op == "!>") op = "<=";
      if (peek().is("ALL") || peek().is("ANY") || peek().is("SOME")) {
        // x op ALL/ANY (subquery): kept as a function the printer expands
        std::string quant = toUpperAscii(next().text);
        expectOp("(");
        auto e = makeExpr(ExprKind::InQuery);
        e->op = op + " " + (quant == "SOME" ? "ANY" : quant);
        e->args.push_back(std::move(l));
        e->query = parseQuery();
        expectOp(")");
        l = std::move(e);
        continue;
      }
      l = binary(op, std::move(l), parseAdditive());
      continue;
    }
    bool negated = false;
    size_t save = pos_;
    if (peek().is("NOT") && (peek(1).is("IN") || peek(1).is("LIKE") || peek(1).is("BETWEEN"))) {
      next();
      negated = true;
    }
    if (accept("IN")) {
      chain.deeper();
      expectOp("(");
      if (peek().is("SELECT") || peek().is("WITH")) {
        auto e = makeExpr(ExprKind::InQuery);
        e->negated = negated;
        e->args.push_back(std::move(l));
        e->query = parseQuery();
        expectOp(")");
        l = std::move(e);
      } else {
        auto e = makeExpr(ExprKind::InList);
        e->negated = negated;
        e->args.push_back(std::move(l));
        do e->args.push_back(parseExpr());
        while (acceptOp(","));
        expectOp(")");
        l = std::move(e);
      }
      continue;
    }
    if (accept("LIKE")) {
      chain.deeper();
      auto e = makeExpr(ExprKind::Like);
      e->negated = negated;
      e->args.push_back(std::move(l));
      e->args.push_back(parseAdditive());
      if (accept("ESCAPE")) e->args.push_back(parseAdditive());
      l = std::move(e);
      continue;
    }
    if (accept("BETWEEN")) {
      chain.deeper();
      auto e = makeExpr(ExprKind::Between);
      e->negated = negated;
      e->args.push_back(std::move(l));
      e->args.push_back(parseAdditive());
      expect("AND");
      e->args.push_back(parseAdditive());
      l = std::move(e);
      continue;
    }
    pos_ = save;
    if (peek().is("IS")) {
      chain.deeper();
      next();
      auto e = makeExpr(ExprKind::IsNull);
      e->negated = accept("NOT");
      expect("NULL");
      e->args.push_back(std::move(l));
      l = std::move(e);
      continue;
    }
    return l;
  }
}

ExprPtr Parser::parseAdditive() {
  DepthGuard chain(*this, 0);
  auto l = parseMultiplicative();
  while (peek().isOp("+") || peek().isOp("-") || peek().isOp("&") || peek().isOp("|") ||
         peek().isOp("^") || peek().isOp("||")) {
    chain.deeper();
    std::string op = next().text;
    l = binary(op, std::move(l), parseMultiplicative());
  }
  return l;
}

ExprPtr Parser::parseMultiplicative() {
  DepthGuard chain(*this, 0);
  auto l = parseUnary();
  while (peek().isOp("*") || peek().isOp("/") || peek().isOp("%")) {
    chain.deeper();
    std::string op = next().text;
    l = binary(op, std::move(l), parseUnary());
  }
  return l;
}

ExprPtr Parser::parseUnary() {
  DepthGuard guard(*this);
  if (peek().isOp("-") || peek().isOp("+") || peek().isOp("~")) {
    std::string op = next().text;
    auto operand = parseUnary();
    // fold a negative number literal, so that -5 stays a constant
    if (op == "-" && (operand->kind == ExprKind::Integer || operand->kind == ExprKind::Real) &&
        !operand->parenthesised && operand->text[0] != '-') {
      operand->text = "-" + operand->text;
      return operand;
    }
    if (op == "+") return operand;
    auto e = makeExpr(ExprKind::Unary);
    e->op = op;
    e->args.push_back(std::move(operand));
    return e;
  }
  auto e = parsePrimary();
  while (peek().is("COLLATE")) {
    guard.deeper();
    next();
    auto c = makeExpr(ExprKind::Collate);
    c->text = parseIdent();
    c->args.push_back(std::move(e));
    e = std::move(c);
  }
  return e;
}

ExprPtr Parser::parseCase() {
  auto e = makeExpr(ExprKind::Case);
  if (!peek().is("WHEN")) {
    e->hasOperand = true;
    e->args.push_back(parseExpr());
  }
  while (accept("WHEN")) {
    e->args.push_back(parseExpr());
    expect("THEN");
    e->args.push_back(parseExpr());
  }
  if (accept("ELSE")) {
    e->hasElse = true;
    e->args.push_back(parseExpr());
  }
  expect("END");
  return e;
}

ExprPtr Parser::parseFunctionCall(Name name) {
  auto e = makeExpr(ExprKind::Function);
  e->name = std::move(name);
  expectOp("(");
  if (acceptOp(")")) {
    if (peek().is("OVER")) e->over = parseOver();
    return e;
  }
  if (peek().isOp("*")) {
    next();
    e->star = true;
    expectOp(")");
    if (peek().is("OVER")) e->over = parseOver();
    return e;
  }
  if (accept("DISTINCT"))
    e->distinct = true;
  else
    accept("ALL");
  const std::string& fn = e->name.last();
  bool datePart = iequals(fn, "DATEADD") || iequals(fn, "DATEDIFF") || iequals(fn, "DATEPART") ||
                  iequals(fn, "DATENAME") || iequals(fn, "DATEDIFF_BIG");
  do {
    if (datePart && e->args.empty() && peek().kind == Tok::Ident) {
      auto part = makeExpr(ExprKind::String);  // the date part is a keyword, kept as its name
      part->text = toLowerAscii(next().text);
      e->args.push_back(std::move(part));
      continue;
    }
    e->args.push_back(parseExpr());
  } while (acceptOp(","));
  expectOp(")");
  if (peek().is("OVER")) e->over = parseOver();
  if (peek().is("WITHIN")) e->over = parseWithinGroup();
  return e;
}

ExprPtr Parser::parsePrimary() {
  const Token& t = peek();
  switch (t.kind) {
    case Tok::Number: {
      next();
      bool isReal = t.text.find_first_of(".eE") != std::string::npos;
      auto e = makeExpr(isReal ? ExprKind::Real : ExprKind::Integer);
      e->text = t.text;
      return e;
    }
    case Tok::String:
    case Tok::NString: {
      next();
      auto e = makeExpr(ExprKind::String);
      e->text = t.text;
      e->national = t.kind == Tok::NString;
      return e;
    }
    case Tok::Binary: {
      next();
      auto e = makeExpr(ExprKind::Binary);
      e->text = t.text;
      return e;
    }
    case Tok::Variable: {
      next();
      auto e = makeExpr(ExprKind::Variable);
      e->text = toLowerAscii(t.text);
      return e;
    }
    case Tok::Op:
      if (t.isOp("(")) {
        next();
        if (peek().is("SELECT") || peek().is("WITH")) {
          auto e = makeExpr(ExprKind::Subquery);
          e->query = parseQuery();
          expectOp(")");
          if (peek().isOp(".") && peek(1).is("value") && peek(2).isOp("("))
            return parseXmlValue(std::move(e));
          return e;
        }
        auto e = parseExpr();
        expectOp(")");
        e->parenthesised = true;
        return e;
      }
      if (t.isOp("*")) {
        next();
        return makeExpr(ExprKind::Star);
      }
      if (t.isOp("$")) fail();
      fail();
    case Tok::Ident:
      if (t.is("NULL")) {
        next();
        return makeExpr(ExprKind::Null);
      }
      if (t.is("CASE")) {
        next();
        return parseCase();
      }
      if (t.is("CAST") || t.is("TRY_CAST")) {
        next();
        expectOp("(");
        auto e = makeExpr(ExprKind::Cast);
        e->args.push_back(parseExpr());
        expect("AS");
        e->type = parseType();
        expectOp(")");
        return e;
      }
      if (t.is("CONVERT") || t.is("TRY_CONVERT")) {
        next();
        expectOp("(");
        auto e = makeExpr(ExprKind::Cast);
        e->isConvert = true;
        e->type = parseType();
        expectOp(",");
        e->args.push_back(parseExpr());
        if (acceptOp(",")) e->args.push_back(parseExpr());
        expectOp(")");
        return e;
      }
      if (t.is("CURRENT_TIMESTAMP")) {
        next();
        auto e = makeExpr(ExprKind::Function);
        e->name.parts = {"GETDATE"};
        return e;
      }
      if (t.is("CURRENT_USER") || t.is("SESSION_USER") || t.is("SYSTEM_USER") ||
          (t.is("USER") && !peek(1).isOp("("))) {
        next();
        auto e = makeExpr(ExprKind::Function);
        e->name.parts = {"USER_NAME"};
        return e;
      }
      if ((t.is("LEFT") || t.is("RIGHT") || t.is("COALESCE") || t.is("NULLIF") ||
           t.is("IDENTITY") || t.is("UPDATE")) &&
          peek(1).isOp("(")) {
        Name n;
        n.parts.push_back(next().text);
        return parseFunctionCall(std::move(n));
      }
      if (isReserved(t)) fail();
      [[fallthrough]];
    case Tok::QuotedIdent: {
      Name n;
      n.parts.push_back(next().text);
      while (peek().isOp(".")) {
        next();
        if (peek().isOp("*")) {
          next();
          auto e = makeExpr(ExprKind::Star);
          e->name = std::move(n);
          return e;
        }
        if (peek().isOp(".")) {
          n.parts.emplace_back();
          continue;
        }
        n.parts.push_back(parseIdent());
      }
      if (peek().isOp("(") && (t.kind == Tok::Ident || n.parts.size() > 1))
        return parseFunctionCall(std::move(n));
      auto e = makeExpr(ExprKind::Column);
      e->name = std::move(n);
      return e;
    }
    default:
      fail();
  }
}

TypeName Parser::parseType() {
  TypeName t;
  Name n = parseName();  // dbo.MyType or sys.int are accepted
  t.name = toUpperAscii(n.last());
  if (t.name == "DOUBLE" && accept("PRECISION")) t.name = "FLOAT";
  if ((t.name == "CHAR" || t.name == "CHARACTER" || t.name == "NCHAR") && accept("VARYING"))
    t.name = t.name == "NCHAR" ? "NVARCHAR" : "VARCHAR";
  if (acceptOp("(")) {
    t.hasArgs = true;
    if (accept("MAX")) {
      t.length = -1;
    } else {
      t.length = static_cast<int>(wholeNumber(INT32_MAX));
      t.precision = t.length;
      if (acceptOp(",")) t.scale = static_cast<int>(wholeNumber(INT32_MAX));
    }
    expectOp(")");
  }
  return t;
}

}  // namespace tsql::detail
