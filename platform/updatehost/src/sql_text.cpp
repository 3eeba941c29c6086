#include "sql_text.h"

#include <algorithm>
#include <cctype>

#include "host_errors.h"
#include "tsql/quote.h"

namespace updatehost::sql {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string joined(std::string_view prefix, std::string_view table,
                   const std::vector<std::string>& columns) {
  std::string name = std::string(prefix) + std::string(table);
  for (const auto& c : columns) name += "_" + c;
  return name;
}

}  // namespace

bool isName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  if (!isAsciiLetter(name[0]) && name[0] != '_') return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

void requireName(std::string_view name, std::string_view what, const std::string& object,
                 const std::string& operation) {
  if (!isName(name))
    hosterr::raise(
        hosterr::BadDefinition, object, operation,
        std::string("Ungültiger Name für ") + std::string(what) + ": '" + std::string(name) + "'");
}

std::string bracket(std::string_view name) { return tsql::quoteName(name); }

std::string literal(std::string_view text) { return tsql::quoteUnicodeText(text); }

std::string primaryKeyName(std::string_view table) { return "PK_" + std::string(table); }
std::string uniqueIndexName(std::string_view table, const std::vector<std::string>& columns) {
  return joined("UQ_", table, columns);
}
std::string indexName(std::string_view table, const std::vector<std::string>& columns) {
  return joined("IX_", table, columns);
}
std::string defaultName(std::string_view table, std::string_view column) {
  return "DF_" + std::string(table) + "_" + std::string(column);
}
std::string relationName(std::string_view master, std::string_view detail,
                         std::string_view masterColumn, std::string_view detailColumn) {
  return std::string(detail) + "_" + std::string(master) + "_" + std::string(detailColumn) + "_" +
         std::string(masterColumn);
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace updatehost::sql
