// FOR XML PATH as the scripts use it to build lists: each row becomes one fragment
// (tsql_xml_row: a column without a name gives its text, a named one <name>text</name>, NULLs
// are left out, & < > and carriage returns escaped as SQL Server escapes them; the element of
// PATH('x') around each row, none for PATH('')), and the fragments are joined in the order of
// the query. `.value('.', type)` reads the text of such a value back, unescaped. FOR XML RAW
// makes each row <row col="…"/> (RAW('x'): <x …/>), FOR XML AUTO names it by its one table, and
// with ELEMENTS both give the columns as elements.
#include "support/ascii_case.h"
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

std::string Printer::forXmlQuery(const Query& q) {
  if (q.cores.size() != 1) throwSql(102, "FOR XML over a UNION is not supported.");
  const ForXml& xml = *q.forXml;
  xmlRow_ = &xml;
  std::string inner = query(q);
  std::string all = "group_concat(\"tsql_xml\", '')";
  if (!xml.root.empty())
    all = "CASE WHEN count(*) = 0 THEN " + stringLiteral("<" + xml.root + "/>") + " ELSE " +
          stringLiteral("<" + xml.root + ">") + " || " + all + " || " +
          stringLiteral("</" + xml.root + ">") + " END";
  resultTypes_ = {VType::Text};
  // SQL Server names the one column of a FOR XML result so
  std::string name = depth_ == 0 ? "XML_F52E2B61-18A1-11d1-B105-00805F49916B" : "tsql_xml";
  return "SELECT " + all + " AS " + quote(name) + " FROM (" + inner + ")";
}

std::string Printer::xmlRow(const SelectCore& c, const ForXml& xml) {
  // RAW names each row by its element (row), AUTO by the alias or name of its one table; their
  // columns are attributes unless ELEMENTS
  std::string element = xml.element;
  if (xml.mode == ForXml::Mode::Auto) {
    if (c.from.size() != 1 || c.from[0]->kind != TableRef::Kind::Named)
      throwSql(102,
               "FOR XML AUTO over a join, a derived table or no table is not supported; name one "
               "table or use "
               "FOR XML RAW.");
    element = c.from[0]->alias.empty() ? c.from[0]->name.last() : c.from[0]->alias;
  }
  bool attributes = xml.mode != ForXml::Mode::Path && !xml.elements;
  std::string out =
      (attributes ? "tsql_xml_attributes(" : "tsql_xml_row(") + stringLiteral(element);
  for (const auto& item : c.items) {
    if (item.expr->kind == ExprKind::Star)
      throwSql(102, "FOR XML over * is not supported: name the columns.");
    std::string name = item.alias;
    if (name.empty() && item.expr->kind == ExprKind::Column) name = item.expr->name.last();
    if (xml.mode != ForXml::Mode::Path && name.empty())
      throwSql(6850,
               "Column name '' contains an invalid XML identifier as required by FOR XML; FOR XML "
               "RAW and "
               "AUTO need a name for each column.");
    if (iequals(name, "text()") || iequals(name, "data()")) name.clear();
    Printed p = expr(*item.expr);
    out += ", " + stringLiteral(name) + (p.type == VType::Date ? ", 1, " : ", 0, ") + p.sql;
  }
  return out + ") AS \"tsql_xml\"";
}

Printed Printer::xmlValue(const Expr& e) {
  Printed p;
  p.sql = "tsql_xml_value(" + expr(*e.args[0]).sql + ", " + expr(*e.args[1]).sql + ")";
  p.type = VType::Text;
  return p;
}

}  // namespace tsql::detail
