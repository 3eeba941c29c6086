// FOR XML PATH[('element')] [, TYPE] [, ROOT[('root')]] after a query, and the
// (SELECT ... FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)') that reads such a value back.
#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

std::unique_ptr<ForXml> Parser::parseForXml() {
  expect("FOR");
  expect("XML");
  if (!accept("PATH"))
    throwSql(102, "FOR XML RAW, AUTO and EXPLICIT are not supported; FOR XML PATH is.");
  auto x = std::make_unique<ForXml>();
  if (acceptOp("(")) {
    const Token& t = next();
    if (t.kind != Tok::String && t.kind != Tok::NString) fail();
    x->element = t.text;
    expectOp(")");
  }
  while (acceptOp(",")) {
    if (accept("TYPE")) {
      x->type = true;
    } else if (accept("ROOT")) {
      x->root = "root";
      if (acceptOp("(")) {
        const Token& t = next();
        if (t.kind != Tok::String && t.kind != Tok::NString) fail();
        x->root = t.text;
        expectOp(")");
      }
    } else {
      throwSql(102,
               "FOR XML PATH takes TYPE and ROOT here; ELEMENTS, BINARY BASE64 and XMLSCHEMA are "
               "not supported.");
    }
  }
  return x;
}

ExprPtr Parser::parseXmlValue(ExprPtr xml) {
  expectOp(".");
  next();  // value
  expectOp("(");
  auto e = makeExpr(ExprKind::Function);
  e->name.parts = {".value"};
  e->args.push_back(std::move(xml));
  e->args.push_back(parseExpr());
  expectOp(",");
  e->args.push_back(parseExpr());
  expectOp(")");
  return e;
}

}  // namespace tsql::detail
