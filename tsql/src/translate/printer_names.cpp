// Names in expressions: columns of the tables in scope (with their declared types), * and t.*,
// and variables, which become numbered parameters.
#include "support/ascii_case.h"
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

Printed Printer::column(const Expr& e) {
  Printed p;
  bool found = false;
  std::string declType;
  p.type = columnType(e.name, found, &p.scale, &declType);
  p.num = numericTypeOfDeclType(declType);
  p.length = textLengthOfDeclType(declType);
  p.national = nationalType(toUpperAscii(declType.substr(0, declType.find('('))));
  p.bytes = fixedStorageBytesOfDeclType(declType);
  const auto& parts = e.name.parts;
  if (parts.size() >= 2)
    p.sql = quote(parts[parts.size() - 2]) + "." + quote(parts.back());
  else
    p.sql = quote(parts.back());
  p.isColumn = true;
  return p;
}

Printed Printer::star(const Expr& e) {
  Printed p;
  p.sql = e.name.empty() ? "*" : quote(e.name.last()) + ".*";
  return p;
}

Printed Printer::variable(const Expr& e) {
  Printed p;
  if (e.text.rfind("@@", 0) == 0) {
    p.sql = param(e.text);
    p.type = e.text == "@@version" || e.text == "@@servername" || e.text == "@@language"
                 ? VType::Text
                 : VType::Int;
    return p;
  }
  VType t = VType::Unknown;
  if (!vars_ || !vars_->typeOf(e.text, t))
    throwSql(137, "Must declare the scalar variable \"" + e.text + "\".");
  p.sql = param(e.text);
  p.type = t;
  p.scale = vars_->textScaleOf(e.text);
  TypeName declared;
  if (vars_->declaredTypeOf(e.text, declared)) {
    p.num = numericTypeOfName(declared.name, declared.precision, declared.scale, declared.hasArgs);
    p.length = textLengthOfType(declared);
    p.national = nationalType(declared.name);
    p.bytes = fixedStorageBytes(declared.name, declared.precision);
  }
  return p;
}

}  // namespace tsql::detail
