#include "column_sql.h"

#include <fmt/format.h>

#include "host_errors.h"
#include "sql_text.h"

namespace updatehost {

namespace {

[[noreturn]] void badDefinition(const std::string& operation, const std::string& text) {
  hosterr::raise(hosterr::BadDefinition, "DBUDatabase", operation, text);
}

std::string textType(const char* type, int32_t size) {
  return size > 0 ? fmt::format("{}({})", type, size) : fmt::format("{}(MAX)", type);
}

std::string sqlType(const DBUColumnDef& c, const std::string& operation) {
  if (c.lSize < 0)
    badDefinition(operation, fmt::format("Ungültige Länge {} der Spalte '{}'", c.lSize, c.sName));
  switch (c.lDataType) {
    case kTypeBoolean:
    case kTypeSmallInt:
      return "SMALLINT";
    case kTypeLong:
      return "INT";
    case kTypeAmount:
      return "MONEY";
    case kTypeDateTime:
      return "DATETIME";
    case kTypeText10:
      return textType("VARCHAR", c.lSize);
    case kTypeText14:
    case kTypeText15:
      return textType("NVARCHAR", c.lSize);
    case kTypeGuid:
      return "UNIQUEIDENTIFIER";
    default:
      badDefinition(operation,
                    fmt::format("Unbekannter Datentyp {} der Spalte '{}'", c.lDataType, c.sName));
  }
}

}  // namespace

std::string columnSql(const std::string& table, const DBUColumnDef& c,
                      const std::string& operation) {
  sql::requireName(c.sName, "die Spalte", "DBUDatabase", operation);
  std::string out = sql::bracket(c.sName) + " " + sqlType(c, operation);
  switch (c.lAttribute) {
    case kColumnNothingSet:
      break;
    case kColumnNull:
      out += " NULL";
      break;
    case kColumnNotNull:
      out += " NOT NULL";
      break;
    case kColumnIdentity:
      if (c.lDataType != kTypeLong && c.lDataType != kTypeSmallInt)
        badDefinition(operation,
                      fmt::format("Die Identitätsspalte '{}' muss ganzzahlig sein", c.sName));
      if (!c.sDefault.empty())
        badDefinition(
            operation,
            fmt::format("Die Identitätsspalte '{}' kann keinen Standardwert haben", c.sName));
      return out + " IDENTITY(1,1) NOT NULL";
    default:
      badDefinition(operation,
                    fmt::format("Unbekanntes Attribut {} der Spalte '{}'", c.lAttribute, c.sName));
  }
  if (!c.sDefault.empty())
    out += fmt::format(" CONSTRAINT {} DEFAULT ({})",
                       sql::bracket(sql::defaultName(table, c.sName)), c.sDefault);
  return out;
}

}  // namespace updatehost
