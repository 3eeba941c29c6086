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

std::string headerLine(const std::vector<tsql::Column>& columns) {
  std::vector<std::string> fields;
  for (const tsql::Column& c : columns) fields.push_back(c.name);
  return tableLine(fields);
}

std::string rowLine(const std::vector<tsql::Value>& row) {
  std::vector<std::string> fields;
  for (const tsql::Value& v : row) fields.push_back(cellText(v));
  return tableLine(fields);
}

std::string resultTable(const tsql::ResultSet& result) {
  std::string out = headerLine(result.columns);
  for (const auto& row : result.rows) out += rowLine(row);
  return out;
}

}  // namespace oi
