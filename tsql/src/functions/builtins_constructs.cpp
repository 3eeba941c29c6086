// Functions behind the translated constructs: tsql_recursion(level, max), the level a recursive
// common table expression reaches (530 past MAXRECURSION, 0 = none); and the aggregate
// tsql_string_agg(value, separator, key1, desc1, ...) of STRING_AGG, which orders the values by
// the keys (NULL first, text by the default collation) and leaves NULL values out;
// tsql_xml_row(element, name, isDate, value, ...) and tsql_xml_value(xml, path) of FOR XML PATH,
// tsql_xml_attributes(element, name, isDate, value, ...) of FOR XML RAW and AUTO.
#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "functions/builtins.h"
#include "support/text_fold.h"

namespace tsql::detail {

namespace {

void recursionFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  int64_t level = sqlite3_value_int64(argv[0]) + 1;
  int64_t max = sqlite3_value_int64(argv[1]);
  if (max > 0 && level > max) {
    resultError(ctx, 530,
                "The statement terminated. The maximum recursion " + std::to_string(max) +
                    " has been exhausted before statement completion.");
    return;
  }
  sqlite3_result_int64(ctx, level);
}

struct AggRow {
  std::string value;
  std::vector<Value> keys;
};

struct StringAgg {
  std::vector<AggRow> rows;
  std::vector<bool> descending;
  std::string separator;
  bool haveSeparator = false;
};

// SQLite's order of values: NULL, numbers, texts (by the collation), blobs.
int compareValues(const Value& a, const Value& b) {
  auto rank = [](const Value& v) {
    switch (v.kind) {
      case Value::Kind::Null:
        return 0;
      case Value::Kind::Integer:
      case Value::Kind::Real:
        return 1;
      case Value::Kind::Text:
        return 2;
      case Value::Kind::Blob:
        return 3;
    }
    return 0;
  };
  if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
  if (rank(a) == 1) {
    double x = a.kind == Value::Kind::Integer ? static_cast<double>(a.i) : a.r;
    double y = b.kind == Value::Kind::Integer ? static_cast<double>(b.i) : b.r;
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (rank(a) == 2) return compareCi(a.text, b.text);
  return a.text.compare(b.text);
}

StringAgg*& aggregateOf(sqlite3_context* ctx) {
  return *static_cast<StringAgg**>(sqlite3_aggregate_context(ctx, sizeof(StringAgg*)));
}

void stringAggStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  StringAgg*& agg = aggregateOf(ctx);
  if (!agg) agg = new StringAgg();
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  if (!agg->haveSeparator && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
    agg->separator = textOf(argv[1]);
    agg->haveSeparator = true;
  }
  AggRow row;
  row.value = textOf(argv[0]);
  for (int i = 2; i + 1 < argc; i += 2) {
    row.keys.push_back(valueOf(argv[i]));
    if (agg->descending.size() < row.keys.size())
      agg->descending.push_back(sqlite3_value_int(argv[i + 1]) != 0);
  }
  agg->rows.push_back(std::move(row));
}

void stringAggFinal(sqlite3_context* ctx) {
  StringAgg** slot = static_cast<StringAgg**>(sqlite3_aggregate_context(ctx, 0));
  std::unique_ptr<StringAgg> agg(slot ? *slot : nullptr);
  if (!agg || agg->rows.empty()) {
    sqlite3_result_null(ctx);
    return;
  }
  std::stable_sort(agg->rows.begin(), agg->rows.end(), [&](const AggRow& a, const AggRow& b) {
    for (size_t k = 0; k < a.keys.size() && k < b.keys.size(); ++k) {
      int c = compareValues(a.keys[k], b.keys[k]);
      if (c != 0) return agg->descending[k] ? c > 0 : c < 0;
    }
    return false;
  });
  std::string out;
  for (size_t i = 0; i < agg->rows.size(); ++i)
    out += (i ? agg->separator : std::string()) + agg->rows[i].value;
  sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

std::string xmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\r':
        out += "&#x0D;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void xmlRowFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  std::string element = textOf(argv[0]);
  std::string content;
  for (int i = 1; i + 2 < argc; i += 3) {
    if (sqlite3_value_type(argv[i + 2]) == SQLITE_NULL) continue;
    std::string text = textOf(argv[i + 2]);
    if (sqlite3_value_int(argv[i + 1]) != 0 && text.size() > 10 && text[10] == ' ')
      text[10] = 'T';  // dates as ISO 8601
    std::string name = textOf(argv[i]);
    content +=
        name.empty() ? xmlEscaped(text) : "<" + name + ">" + xmlEscaped(text) + "</" + name + ">";
  }
  std::string out = element.empty()   ? content
                    : content.empty() ? "<" + element + "/>"
                                      : "<" + element + ">" + content + "</" + element + ">";
  sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// One row of FOR XML RAW or AUTO: <element name="value" .../>, NULLs left out; in an attribute
// SQL Server also escapes the quote, line feed and tab.
void xmlAttributesFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  std::string out = "<" + textOf(argv[0]);
  for (int i = 1; i + 2 < argc; i += 3) {
    if (sqlite3_value_type(argv[i + 2]) == SQLITE_NULL) continue;
    std::string text = textOf(argv[i + 2]);
    if (sqlite3_value_int(argv[i + 1]) != 0 && text.size() > 10 && text[10] == ' ') text[10] = 'T';
    std::string value;
    for (char c : xmlEscaped(text)) {
      if (c == '"')
        value += "&quot;";
      else if (c == '\n')
        value += "&#x0A;";
      else if (c == '\t')
        value += "&#x09;";
      else
        value += c;
    }
    out += " " + textOf(argv[i]) + "=\"" + value + "\"";
  }
  out += "/>";
  sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// The text of an XML value: the tags left out, the escapes read back.
void xmlValueFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  if (textOf(argv[1]) != ".") {
    resultError(ctx, 102, "Only the path '.' is supported in value() of an XML value.");
    return;
  }
  std::string xml = textOf(argv[0]), out;
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&amp;", "&"},  {"&lt;", "<"},    {"&gt;", ">"},  {"&quot;", "\""},
      {"&apos;", "'"}, {"&#x0D;", "\r"}, {"&#xD;", "\r"}};
  for (size_t i = 0; i < xml.size();) {
    if (xml[i] == '<') {
      size_t end = xml.find('>', i);
      i = end == std::string::npos ? xml.size() : end + 1;
      continue;
    }
    bool entity = false;
    for (const auto& [from, to] : kEntities) {
      if (xml.compare(i, std::char_traits<char>::length(from), from) == 0) {
        out += to;
        i += std::char_traits<char>::length(from);
        entity = true;
        break;
      }
    }
    if (!entity) out += xml[i++];
  }
  sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

const FunctionDef kFunctions[] = {
    {"tsql_recursion", 2, recursionFn, false},
    {"tsql_xml_row", -1, xmlRowFn, true},
    {"tsql_xml_attributes", -1, xmlAttributesFn, true},
    {"tsql_xml_value", 2, xmlValueFn, true},
};

}  // namespace

void registerConstructFunctions(sqlite3* db) {
  registerFunctions(db, kFunctions, nullptr);
  sqlite3_create_function(db, "tsql_string_agg", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                          nullptr, stringAggStep, stringAggFinal);
}

}  // namespace tsql::detail
