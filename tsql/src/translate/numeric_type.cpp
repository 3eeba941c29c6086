// Result types of T-SQL arithmetic: data type precedence (FLOAT over DECIMAL over MONEY over
// SMALLMONEY over the integers, the wider integer over the narrower) and, where the result is
// DECIMAL, SQL Server's precision and scale for + - * / %, capped at 38 digits.
#include "translate/numeric_type.h"

#include <algorithm>
#include <cstdlib>

#include "support/ascii_case.h"

namespace tsql::detail {

using Kind = NumericType::Kind;

NumericType NumericType::of(Kind k) {
  switch (k) {
    case Kind::TinyInt:
      return {k, 3, 0};
    case Kind::SmallInt:
      return {k, 5, 0};
    case Kind::Int:
      return {k, 10, 0};
    case Kind::BigInt:
      return {k, 19, 0};
    case Kind::SmallMoney:
      return {k, 10, 4};
    case Kind::Money:
      return {k, 19, 4};
    case Kind::Float:
      return {k, 53, 0};
    default:
      return {k, 0, 0};
  }
}

std::string NumericType::name() const {
  switch (kind) {
    case Kind::TinyInt:
      return "tinyint";
    case Kind::SmallInt:
      return "smallint";
    case Kind::Int:
      return "int";
    case Kind::BigInt:
      return "bigint";
    case Kind::SmallMoney:
      return "smallmoney";
    case Kind::Money:
      return "money";
    case Kind::Float:
      return "float";
    default:
      return "numeric";
  }
}

NumericType numericTypeOfName(std::string_view n, int precision, int scale, bool hasArgs) {
  if (n == "TINYINT") return NumericType::of(Kind::TinyInt);
  if (n == "SMALLINT") return NumericType::of(Kind::SmallInt);
  if (n == "INT" || n == "INTEGER") return NumericType::of(Kind::Int);
  if (n == "BIGINT") return NumericType::of(Kind::BigInt);
  if (n == "MONEY") return NumericType::of(Kind::Money);
  if (n == "SMALLMONEY") return NumericType::of(Kind::SmallMoney);
  if (n == "FLOAT" || n == "REAL" || n == "DOUBLE") return NumericType::of(Kind::Float);
  if (n == "DECIMAL" || n == "NUMERIC" || n == "DEC") {
    // DECIMAL alone is DECIMAL(18,0); DECIMAL(p) has scale 0
    if (!hasArgs || precision <= 0) return NumericType::decimal(18, 0);
    return NumericType::decimal(std::clamp(precision, 1, 38), std::clamp(scale, 0, precision));
  }
  return {};
}

NumericType numericTypeOfDeclType(std::string_view declType) {
  std::string t = toUpperAscii(declType);
  size_t open = t.find('(');
  std::string name = t.substr(0, open);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  int p = 0, s = 0;
  bool hasArgs = open != std::string::npos;
  if (hasArgs) {
    p = std::atoi(t.c_str() + open + 1);
    size_t comma = t.find(',', open);
    if (comma != std::string::npos) s = std::atoi(t.c_str() + comma + 1);
  }
  return numericTypeOfName(name, p, s, hasArgs);
}

NumericType numericTypeOfLiteral(std::string_view text) {
  if (text.find_first_of("eE") != std::string_view::npos) return NumericType::of(Kind::Float);
  size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view frac =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  size_t first = whole.find_first_not_of("0+-");
  int intDigits = first == std::string_view::npos ? 0 : static_cast<int>(whole.size() - first);
  int s = static_cast<int>(frac.size());
  if (point == std::string_view::npos) {
    // digits only: INT while it fits, else a DECIMAL of its length
    // within DECIMAL arithmetic the constant counts with its own digits (3 is NUMERIC(1,0))
    if (intDigits < 10 || (intDigits == 10 && whole.substr(first) <= "2147483647"))
      return {Kind::Int, std::max(intDigits, 1), 0};
    return NumericType::decimal(std::min(intDigits, 38), 0);
  }
  return NumericType::decimal(std::clamp(intDigits + s, std::max(s, 1), 38), std::min(s, 38));
}

namespace {

int rank(Kind k) { return static_cast<int>(k); }  // the enum is in precedence order

NumericType capped(int p, int s) {
  if (p > 38) {
    int integral = p - s;
    s = integral > 32 ? std::min(s, 6) : std::min(s, 38 - integral);
    p = 38;
  }
  return NumericType::decimal(p, s);
}

}  // namespace

NumericType arithmeticResult(char op, const NumericType& l, const NumericType& r) {
  if (!l.known() || !r.known()) return {};
  if (l.kind == Kind::Float || r.kind == Kind::Float) return NumericType::of(Kind::Float);
  if (l.kind != Kind::Decimal && r.kind != Kind::Decimal)
    return NumericType::of(rank(l.kind) >= rank(r.kind) ? l.kind : r.kind);
  int p1 = l.precision, s1 = l.scale, p2 = r.precision, s2 = r.scale;
  switch (op) {
    case '+':
    case '-': {
      int s = std::max(s1, s2);
      return capped(std::max(p1 - s1, p2 - s2) + s + 1, s);
    }
    case '*':
      return capped(p1 + p2 + 1, s1 + s2);
    case '/': {
      int s = std::max(6, s1 + p2 + 1);
      return capped(p1 - s1 + s2 + s, s);
    }
    default: {
      int s = std::max(s1, s2);
      return capped(std::min(p1 - s1, p2 - s2) + s, s);
    }
  }
}

namespace {

bool characterType(std::string_view n) {
  return n == "CHAR" || n == "VARCHAR" || n == "NCHAR" || n == "NVARCHAR" || n == "CHARACTER";
}

}  // namespace

int textLengthOfType(const TypeName& t) {
  if (t.name == "SYSNAME") return 128;
  if (!characterType(t.name)) return -1;
  return t.hasArgs ? t.length : 1;
}

int binaryLengthOfDeclType(std::string_view declType) {
  std::string t = toUpperAscii(declType);
  size_t open = t.find('(');
  if (open == std::string::npos) return -1;
  std::string base = t.substr(0, open);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base != "VARBINARY" && base != "BINARY") return -1;
  return std::atoi(t.c_str() + open + 1);
}

int textLengthOfDeclType(std::string_view declType) {
  std::string t = toUpperAscii(declType);
  size_t open = t.find('(');
  if (open == std::string::npos || !characterType(t.substr(0, open))) return -1;
  return std::atoi(t.c_str() + open + 1);
}

int fixedTextLength(std::string_view declType) {
  std::string t = toUpperAscii(declType);
  if (t.rfind("CHAR(", 0) != 0 && t.rfind("NCHAR(", 0) != 0) return 0;
  return std::atoi(t.c_str() + t.find('(') + 1);
}

bool nationalType(std::string_view n) {
  return n == "NVARCHAR" || n == "NCHAR" || n == "NTEXT" || n == "SYSNAME" || n == "NVARCHAR_MAX";
}

int fixedStorageBytes(std::string_view typeName, int precision) {
  std::string n = toUpperAscii(typeName);
  struct Size {
    const char* name;
    int bytes;
  };
  static const Size sizes[] = {
      {"TINYINT", 1},
      {"SMALLINT", 2},
      {"INT", 4},
      {"INTEGER", 4},
      {"BIGINT", 8},
      {"BIT", 1},
      {"SMALLMONEY", 4},
      {"MONEY", 8},
      {"REAL", 4},
      {"FLOAT", 8},
      {"DATE", 3},
      {"SMALLDATETIME", 4},
      {"DATETIME", 8},
      {"DATETIME2", 8},
      {"DATETEXT", 8},
      {"DATETEXT_DATE", 3},
      {"DATETEXT_SMALL", 4},
      {"DATETEXT2", 8},
      {"DATETEXT_OFFSET", 10},
      {"TIME", 5},
      {"TIMETEXT", 5},
      {"DATETIMEOFFSET", 10},
      {"UNIQUEIDENTIFIER", 16},
      {"ROWVERSION", 8},
      {"TIMESTAMP", 8},
  };
  for (const Size& s : sizes)
    if (n == s.name) return s.bytes;
  if (n == "DECIMAL" || n == "NUMERIC" || n == "DEC") {
    int p = precision > 0 ? precision : 18;
    return p <= 9 ? 5 : p <= 19 ? 9 : p <= 28 ? 13 : 17;
  }
  return 0;
}

int fixedStorageBytesOfDeclType(std::string_view declType) {
  std::string t = toUpperAscii(declType);
  size_t open = t.find('(');
  std::string name = t.substr(0, open);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  int p = open == std::string::npos ? 0 : std::atoi(t.c_str() + open + 1);
  return fixedStorageBytes(name, p);
}

}  // namespace tsql::detail
