#include "table.h"

#include <fmt/format.h>

#include "com/convert.h"
#include "printer.h"

namespace oi {

std::string cellText(const tsql::Value& value) {
  switch (value.kind) {
    case tsql::Value::Kind::Null:
      return "Null";
    case tsql::Value::Kind::Integer:
      return std::to_string(value.i);
    case tsql::Value::Kind::Real:
      return com::toString(com::Variant(value.r));
    case tsql::Value::Kind::Text:
      return value.text;
    case tsql::Value::Kind::Blob: {
      std::string out = "0x";
      for (unsigned char c : value.text) out += fmt::format("{:02X}", c);
      return out;
    }
  }
  return {};
}

std::string resultTable(const tsql::ResultSet& result) {
  std::vector<std::string> fields;
  for (const tsql::Column& c : result.columns) fields.push_back(c.name);
  std::string out = tableLine(fields);
  for (const auto& row : result.rows) {
    fields.clear();
    for (const tsql::Value& v : row) fields.push_back(cellText(v));
    out += tableLine(fields);
  }
  return out;
}

}  // namespace oi
