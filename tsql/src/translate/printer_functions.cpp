// Built-in functions, CAST and CONVERT: each printed as SQLite's own function where that one
// behaves like T-SQL's, else as one of the layer's functions (functions/builtins_*.cpp).
#include <algorithm>
#include <map>
#include <utility>

#include "functions/dates.h"
#include "support/ascii_case.h"
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

namespace {

struct Simple {
  const char* sqlite;
  VType type;  // Unknown = the type of the first argument
  int minArgs, maxArgs;
};

// T-SQL name (upper case) -> function of the connection with the same arguments
const std::map<std::string, Simple>& simpleFunctions() {
  static const std::map<std::string, Simple> m = {
      {"ISNULL", {"ifnull", VType::Unknown, 2, 2}},
      {"COALESCE", {"coalesce", VType::Unknown, 2, 99}},
      {"NULLIF", {"nullif", VType::Unknown, 2, 2}},
      {"LEN", {"tsql_len", VType::Int, 1, 1}},
      {"UPPER", {"tsql_upper", VType::Text, 1, 1}},
      {"LOWER", {"tsql_lower", VType::Text, 1, 1}},
      {"SUBSTRING", {"tsql_substring", VType::Text, 3, 3}},
      {"LEFT", {"tsql_left", VType::Text, 2, 2}},
      {"RIGHT", {"tsql_right", VType::Text, 2, 2}},
      {"REPLACE", {"tsql_replace", VType::Text, 3, 3}},
      {"CHARINDEX", {"tsql_charindex", VType::Int, 2, 3}},
      {"PATINDEX", {"tsql_patindex", VType::Int, 2, 2}},
      {"REPLICATE", {"tsql_replicate", VType::Text, 2, 2}},
      {"SPACE", {"tsql_space", VType::Text, 1, 1}},
      {"REVERSE", {"tsql_reverse", VType::Text, 1, 1}},
      {"STUFF", {"tsql_stuff", VType::Text, 4, 4}},
      {"CONCAT", {"tsql_concat", VType::Text, 2, 99}},
      {"STR", {"tsql_strnum", VType::Text, 1, 3}},
      {"ASCII", {"tsql_ascii", VType::Int, 1, 1}},
      {"UNICODE", {"tsql_unicode", VType::Int, 1, 1}},
      {"CHAR", {"tsql_char", VType::Text, 1, 1}},
      {"NCHAR", {"tsql_char", VType::Text, 1, 1}},
      {"QUOTENAME", {"tsql_quotename", VType::Text, 1, 2}},
      {"ABS", {"abs", VType::Unknown, 1, 1}},
      {"ROUND", {"tsql_round", VType::Unknown, 2, 3}},
      {"FLOOR", {"tsql_floor", VType::Unknown, 1, 1}},
      {"CEILING", {"tsql_ceiling", VType::Unknown, 1, 1}},
      {"POWER", {"tsql_power", VType::Real, 2, 2}},
      {"SQRT", {"tsql_sqrt", VType::Real, 1, 1}},
      {"SIGN", {"tsql_sign", VType::Unknown, 1, 1}},
      {"RAND", {"tsql_rand", VType::Real, 0, 1}},
      {"YEAR", {"tsql_year", VType::Int, 1, 1}},
      {"MONTH", {"tsql_month", VType::Int, 1, 1}},
      {"DAY", {"tsql_day", VType::Int, 1, 1}},
      {"DATEADD", {"tsql_dateadd", VType::Date, 3, 3}},
      {"DATEDIFF", {"tsql_datediff", VType::Int, 3, 3}},
      {"DATEDIFF_BIG", {"tsql_datediff", VType::Int, 3, 3}},
      {"DATEPART", {"tsql_datepart", VType::Int, 2, 2}},
      {"DATENAME", {"tsql_datename", VType::Text, 2, 2}},
      {"EOMONTH", {"tsql_eomonth", VType::Date, 1, 2}},
      {"DATEFROMPARTS", {"tsql_datefromparts", VType::Date, 3, 3}},
      {"ISDATE", {"tsql_isdate", VType::Int, 1, 1}},
      {"ISNUMERIC", {"tsql_isnumeric", VType::Int, 1, 1}},
      {"NEWID", {"tsql_newid", VType::Text, 0, 0}},
      {"OBJECT_ID", {"tsql_object_id", VType::Int, 1, 2}},
      {"OBJECT_NAME", {"tsql_object_name", VType::Text, 1, 2}},
      {"COL_LENGTH", {"tsql_col_length", VType::Int, 2, 2}},
      {"COL_NAME", {"tsql_col_name", VType::Text, 2, 2}},
      {"COLUMNPROPERTY", {"tsql_columnproperty", VType::Int, 3, 3}},
      {"OBJECTPROPERTY", {"tsql_objectproperty", VType::Int, 2, 2}},
      {"INDEXPROPERTY", {"tsql_indexproperty", VType::Int, 3, 3}},
      {"TYPE_NAME", {"tsql_typeid_name", VType::Text, 1, 1}},
      {"IDENT_CURRENT", {"tsql_ident_current", VType::Int, 1, 1}},
      {"IDENT_SEED", {"tsql_ident_seed", VType::Int, 1, 1}},
      {"IDENT_INCR", {"tsql_ident_incr", VType::Int, 1, 1}},
      {"SCHEMA_NAME", {"tsql_schema_name", VType::Text, 0, 1}},
      {"SCHEMA_ID", {"tsql_schema_id", VType::Int, 0, 1}},
      {"OBJECT_SCHEMA_NAME", {"tsql_object_schema_name", VType::Text, 1, 2}},
      {"APPLOCK_MODE", {"tsql_applock_mode", VType::Text, 3, 3}},
      {"APPLOCK_TEST", {"tsql_applock_test", VType::Int, 4, 4}},
      {"LTRIM", {"ltrim", VType::Text, 1, 1}},
      {"RTRIM", {"rtrim", VType::Text, 1, 1}},
      {"TRIM", {"trim", VType::Text, 1, 1}},
      {"FORMATMESSAGE", {"tsql_formatmessage", VType::Text, 1, 99}},
  };
  return m;
}

// Functions whose value is state of the session: bound as parameters by the interpreter.
bool isStateFunction(const std::string& upper) {
  return upper == "ERROR_NUMBER" || upper == "ERROR_MESSAGE" || upper == "ERROR_SEVERITY" ||
         upper == "ERROR_STATE" || upper == "ERROR_LINE" || upper == "ERROR_PROCEDURE" ||
         upper == "SCOPE_IDENTITY" || upper == "XACT_STATE" || upper == "DB_NAME" ||
         upper == "DB_ID" || upper == "USER_NAME" || upper == "SUSER_SNAME" ||
         upper == "SUSER_NAME" || upper == "HOST_NAME" || upper == "APP_NAME" ||
         upper == "USER_ID" || upper == "SUSER_ID" || upper == "@@SPID";
}

VType stateType(const std::string& upper) {
  if (upper == "ERROR_MESSAGE" || upper == "ERROR_PROCEDURE" || upper == "DB_NAME" ||
      upper == "USER_NAME" || upper == "SUSER_SNAME" || upper == "SUSER_NAME" ||
      upper == "HOST_NAME" || upper == "APP_NAME")
    return VType::Text;
  return VType::Int;
}

enum class CastTarget {
  Date,
  DateOnly,
  Time,
  Int,
  Bit,
  Decimal,
  Float,
  Text,
  FixedText,
  Binary,
  Guid,
  Unknown
};

CastTarget castTarget(const TypeName& t) {
  const std::string& n = t.name;
  if (n == "DATETIME" || n == "SMALLDATETIME" || n == "DATETIME2" || n == "DATETIMEOFFSET")
    return CastTarget::Date;
  if (n == "DATE") return CastTarget::DateOnly;
  if (n == "TIME") return CastTarget::Time;
  if (n == "INT" || n == "INTEGER" || n == "BIGINT" || n == "SMALLINT" || n == "TINYINT")
    return CastTarget::Int;
  if (n == "BIT") return CastTarget::Bit;
  if (n == "DECIMAL" || n == "NUMERIC" || n == "MONEY" || n == "SMALLMONEY" || n == "DEC")
    return CastTarget::Decimal;
  if (n == "FLOAT" || n == "REAL") return CastTarget::Float;
  if (n == "VARCHAR" || n == "NVARCHAR" || n == "TEXT" || n == "NTEXT" || n == "SYSNAME" ||
      n == "XML")
    return CastTarget::Text;
  if (n == "CHAR" || n == "NCHAR" || n == "CHARACTER") return CastTarget::FixedText;
  if (n == "VARBINARY" || n == "BINARY" || n == "IMAGE") return CastTarget::Binary;
  if (n == "UNIQUEIDENTIFIER") return CastTarget::Guid;
  return CastTarget::Unknown;
}

}  // namespace

bool isAggregate(const std::string& upper) {
  return upper == "COUNT" || upper == "COUNT_BIG" || upper == "SUM" || upper == "AVG" ||
         upper == "MIN" || upper == "MAX" || upper == "STDEV" || upper == "VAR";
}

Printed Printer::function(const Expr& e) {
  Printed p;
  std::string upper = toUpperAscii(e.name.last());
  bool builtin =
      e.name.parts.size() == 1 || (e.name.parts.size() == 2 && iequals(e.name.parts[0], "sys"));
  if (e.over) return windowFunction(e);
  if (builtin && upper == "STRING_AGG") return stringAgg(e);
  if (e.name.last() == ".value") return xmlValue(e);
  if (builtin && isAggregate(upper)) {
    std::string over = std::exchange(overClause_, {});
    bool allowed = std::exchange(windowsAllowed_, false);  // no window function inside an aggregate
    bool inside = std::exchange(insideWindow_, true);
    std::string fn = upper == "COUNT_BIG" ? "count" : toLowerAscii(upper);
    if (upper == "STDEV" || upper == "VAR")
      throwSql(195, "'" + e.name.last() + "' is not a recognized built-in function name.");
    if (e.star) {
      p.sql = fn + "(*)" + over;
      p.type = VType::Int;
      windowsAllowed_ = allowed;
      insideWindow_ = inside;
      return p;
    }
    if (e.args.size() != 1)
      throwSql(174, "The " + toLowerAscii(upper) + " function requires 1 argument(s).");
    Printed a = expr(*e.args[0]);
    if (upper == "MIN" || upper == "MAX") a.sql = collated(a, *e.args[0]);
    windowsAllowed_ = allowed;
    insideWindow_ = inside;
    p.sql = fn + "(" + std::string(e.distinct ? "DISTINCT " : "") + a.sql + ")" + over;
    p.type = upper == "COUNT" || upper == "COUNT_BIG" ? VType::Int : a.type;
    if (upper == "AVG" && a.type == VType::Int) p.sql = "CAST(" + p.sql + " AS INTEGER)";
    if ((upper == "SUM" || upper == "AVG") && a.num.exact() && !a.num.integer()) {
      // exact: SUM keeps the scale (DECIMAL(38,s)), AVG has at least six decimals; MONEY stays
      // MONEY
      bool avg = upper == "AVG";
      int scale = a.num.scale;
      int resultScale = avg && !a.num.money() ? std::max(scale, 6) : scale;
      if (e.distinct) {
        p.sql = "tsql_decimal(" + p.sql + ", " + std::to_string(resultScale) + ")";
      } else {
        p.sql = std::string(avg ? "tsql_decavg(" : "tsql_decsum(") + a.sql + ", " +
                std::to_string(scale) + ")";
        if (avg && a.num.money()) p.sql = "tsql_decimal(" + p.sql + ", 4)";
      }
      p.num = a.num.money() ? a.num : NumericType::decimal(38, resultScale);
      p.scale = a.num.money() ? 2 : resultScale;
    } else if (upper == "AVG" && a.type == VType::Decimal) {
      p.sql = "tsql_decimal(" + p.sql + ", 6)";
    } else if (upper == "MIN" || upper == "MAX") {
      p.num = a.num;
      p.scale = a.scale;
      p.length = a.length;
    } else if (upper == "SUM" && a.num.integer()) {
      p.num = NumericType::of(a.num.kind == NumericType::Kind::BigInt ? NumericType::Kind::BigInt
                                                                      : NumericType::Kind::Int);
    }
    return p;
  }
  if (builtin && (upper == "GETDATE" || upper == "SYSDATETIME" || upper == "CURRENT_TIMESTAMP")) {
    p.sql = "tsql_getdate()";
    p.type = VType::Date;
    return p;
  }
  if (builtin && (upper == "GETUTCDATE" || upper == "SYSUTCDATETIME")) {
    p.sql = "datetime('now')";
    p.type = VType::Date;
    return p;
  }
  if (builtin && upper == "IIF") {
    if (e.args.size() != 3) throwSql(174, "The iif function requires 3 argument(s).");
    std::string when = expr(*e.args[0]).sql;
    std::vector<Printed> values{expr(*e.args[1]), expr(*e.args[2])};
    p.type = values[0].type;
    convertBranches(values, p);
    p.sql = "CASE WHEN " + when + " THEN " + values[0].sql + " ELSE " + values[1].sql + " END";
    return p;
  }
  if (builtin && upper == "COALESCE" && e.args.size() >= 2) {
    // COALESCE is a CASE: its result has the type of higher precedence among its values
    std::vector<Printed> values;
    for (const auto& a : e.args) values.push_back(expr(*a));
    p.type = VType::Null;
    for (const Printed& v : values)
      if (p.type == VType::Null) p.type = v.type;
    convertBranches(values, p);
    p.sql = "coalesce(";
    for (size_t i = 0; i < values.size(); ++i) {
      p.sql += (i ? ", " : "") + values[i].sql;
      p.national = p.national || values[i].national;
    }
    p.sql += ")";
    return p;
  }
  if (builtin && upper == "DATALENGTH") return dataLength(e);
  if (builtin && isStateFunction(upper)) {
    p.sql = param(toLowerAscii(upper) + "()");
    p.type = stateType(upper);
    return p;
  }
  if (builtin) {
    auto it = simpleFunctions().find(upper);
    if (it != simpleFunctions().end()) {
      const Simple& f = it->second;
      int n = static_cast<int>(e.args.size());
      if (n < f.minArgs || n > f.maxArgs)
        throwSql(174, "The " + toLowerAscii(upper) + " function requires " +
                          std::to_string(f.minArgs) + " argument(s).");
      p.sql = std::string(f.sqlite) + "(";
      VType first = VType::Unknown;
      bool national = false;
      for (int i = 0; i < n; ++i) {
        Printed a = expr(*e.args[i]);
        national = national || a.national;
        if (i == 0) first = a.type;
        if (i > 0) p.sql += ", ";
        // a date argument given as text is read day first, as the scripts expect
        bool dateArg =
            (upper == "YEAR" || upper == "MONTH" || upper == "DAY" || upper == "EOMONTH") && i == 0;
        dateArg = dateArg || ((upper == "DATEADD" || upper == "DATEPART" || upper == "DATENAME") &&
                              i == n - 1);
        dateArg = dateArg || (upper == "DATEDIFF" && i >= 1);
        p.sql += dateArg ? dateOperand(a) : a.sql;
        if (i == 1 && (upper == "ISNULL" || upper == "COALESCE") && first == VType::Null)
          first = a.type;
      }
      p.sql += ")";
      p.type = f.type == VType::Unknown ? first : f.type;
      p.national = p.type == VType::Text && national;
      if (upper == "ISNULL" || upper == "POWER") typedByFirstArgument(e, upper, p);
      return p;
    }
  }
  if (e.name.parts.size() == 1 && !builtin)
    throwSql(195, "'" + e.name.last() + "' is not a recognized built-in function name.");
  if (e.name.parts.size() == 1)
    throwSql(195, "'" + e.name.last() + "' is not a recognized built-in function name.");
  // dbo.f(...): a scalar function of the database, run by the layer
  Name routine = e.name;
  foldSchema(routine);
  p.sql = "tsql_udf(" + stringLiteral(routine.last());
  for (const auto& a : e.args) p.sql += ", " + expr(*a).sql;
  p.sql += ")";
  p.type = VType::Unknown;
  return p;
}

// ISNULL has the type of its first argument: a replacement longer than a text of declared
// length is cut to it. POWER has the type of its first argument: POWER(2, -2) is 0.
void Printer::typedByFirstArgument(const Expr& e, const std::string& upper, Printed& p) {
  Printed first = expr(*e.args[0]);
  if (upper == "ISNULL") {
    p.num = first.num;
    p.length = first.length;
    p.scale = first.scale;
    if (first.type == VType::Text && first.length > 0) {
      Printed second = expr(*e.args[1]);
      p.sql = "ifnull(" + first.sql + ", tsql_str(" + second.sql + ", " +
              std::to_string(first.length) + ", 0, NULL))";
    }
    return;
  }
  if (first.num.integer()) {
    p.sql = "tsql_int(" + p.sql + ", '" + first.num.name() + "')";
    p.type = VType::Int;
    p.num = first.num;
  } else if (first.num.exact()) {
    int scale = first.num.scale;
    p.sql = "tsql_decimal(" + p.sql + ", " + std::to_string(scale) + ")";
    p.type = VType::Decimal;
    p.num = first.num.money() ? first.num : NumericType::decimal(38, scale);
    p.scale = first.num.money() ? 2 : scale;
  }
}

Printed Printer::cast(const Expr& e) {
  Printed a = expr(*e.args[0]);
  std::string style = e.args.size() > 1 ? expr(*e.args[1]).sql : std::string("NULL");
  Printed p;
  p.bytes = fixedStorageBytes(e.type.name, e.type.precision);
  p.national = nationalType(e.type.name);
  auto typed = [&p](VType t, std::string sql) {
    p.type = t;
    p.sql = std::move(sql);
    return p;
  };
  switch (castTarget(e.type)) {
    case CastTarget::Date: {
      p.type = VType::Date;
      std::string norm;
      // DATETIME2 and DATETIMEOFFSET read "yyyy-mm-dd" as ISO, DATETIME by the DATEFORMAT
      bool iso = e.type.name == "DATETIME2" || e.type.name == "DATETIMEOFFSET";
      if (a.isLiteral && a.type == VType::Text && e.args.size() == 1 &&
          tryNormaliseDate(a.literal, norm, order_, iso)) {
        p.sql = stringLiteral(norm);
        p.isLiteral = true;
        p.literal = norm;
        return p;
      }
      p.sql = a.type == VType::Date
                  ? a.sql
                  : "tsql_todate(" + a.sql + ", " + style + ", " + (iso ? "1" : "0") + ")";
      return p;
    }
    case CastTarget::DateOnly:
      return typed(
          VType::Date,
          "tsql_dateonly(" +
              (a.type == VType::Date ? a.sql : "tsql_todate(" + a.sql + ", " + style + ", 1)") +
              ")");
    case CastTarget::Time:
      return typed(VType::Text, "tsql_timeonly(" + a.sql + ")");
    case CastTarget::Int:
      p.num = numericTypeOfName(e.type.name, 0, 0, false);
      return typed(VType::Int,
                   "tsql_int(" + a.sql + ", " + stringLiteral(toLowerAscii(e.type.name)) + ")");
    case CastTarget::Bit:
      return typed(VType::Bit, "tsql_bit(" + a.sql + ")");
    case CastTarget::Decimal: {
      NumericType n =
          numericTypeOfName(e.type.name, e.type.precision, e.type.scale, e.type.hasArgs);
      typed(VType::Decimal, "tsql_decimal(" + a.sql + ", " + std::to_string(n.scale) + ", " +
                                std::to_string(n.precision) + ", '" + n.name() + "')");
      p.num = n;
      p.scale = n.money() ? 2 : n.scale;
      return p;
    }
    case CastTarget::Float:
      p.num = NumericType::of(NumericType::Kind::Float);
      return typed(VType::Real, "tsql_float(" + a.sql + ")");
    case CastTarget::Text:
    case CastTarget::FixedText: {
      int len =
          e.type.hasArgs ? e.type.length : 30;  // (N)VARCHAR without a length is 30 long in CAST
      p.length = len;
      bool fixed = castTarget(e.type) == CastTarget::FixedText;
      if (a.type == VType::Date)
        return typed(VType::Text,
                     "tsql_datestr(" + a.sql + ", " + style + ", " + std::to_string(len) + ")");
      // a DECIMAL keeps its decimals in text: 19 as DECIMAL(9,2) reads "19.00"
      if (a.type == VType::Decimal && a.scale >= 0)
        a.sql = "tsql_fixed(" + a.sql + ", " + std::to_string(a.scale) + ")";
      return typed(VType::Text, "tsql_str(" + a.sql + ", " + std::to_string(len) + ", " +
                                    (fixed ? "1" : "0") + ", " + style + ")");
    }
    case CastTarget::Binary:
      return typed(VType::Binary, "CAST(" + a.sql + " AS BLOB)");
    case CastTarget::Guid:
      return typed(VType::Text, "tsql_guid(" + a.sql + ")");
    case CastTarget::Unknown:
      break;
  }
  throwSql(243, "Type " + e.type.name + " is not a defined system type.");
}

}  // namespace tsql::detail
