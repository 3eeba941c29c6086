// FOR XML PATH[('element')] [, TYPE] [, ROOT[('root')]] after a query, and the
// (SELECT ... FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)') that reads such a value back.
#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

std::unique_ptr<ForXml> Parser::parseForXml() {
  expect("FOR");
  expect("XML");
  auto x = std::make_unique<ForXml>();
  if (accept("RAW"))
    x->mode = ForXml::Mode::Raw;
  else if (accept("AUTO"))
    x->mode = ForXml::Mode::Auto;
  else if (!accept("PATH"))
    throwSql(102, "FOR XML EXPLICIT is not supported; FOR XML PATH, RAW and AUTO are.");
  if (x->mode != ForXml::Mode::Auto && acceptOp("(")) {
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
    } else if (x->mode != ForXml::Mode::Path && accept("ELEMENTS")) {
      x->elements = true;
    } else {
      throwSql(102,
               "FOR XML takes TYPE, ROOT and (RAW and AUTO) ELEMENTS here; BINARY BASE64, XMLDATA "
               "and XMLSCHEMA are not supported.");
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
