// OBJECT_ID, COL_LENGTH, OBJECTPROPERTY and the type facts the catalogue views show, from the
// declared types the layer writes.
#include <sqlite3.h>

#include <cstdio>
#include <map>

#include "functions/builtins.h"
#include "schema/catalog.h"
#include "support/ascii_case.h"

namespace tsql::detail {

namespace {

struct TypeFacts {
  std::string name;  // T-SQL type name, lower case
  int id = 0;        // system_type_id
  int length = 0;    // max_length in bytes, -1 = MAX
  int precision = 0, scale = 0;
};

TypeFacts factsOf(std::string_view declType) {
  std::string u = toUpperAscii(declType);
  std::string base = u.substr(0, u.find('('));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  int a = 0, b = 0;
  bool max = u.find("_MAX") != std::string::npos || u.find("(MAX)") != std::string::npos;
  if (max) base = base.substr(0, base.find("_MAX"));
  if (auto p = u.find('('); p != std::string::npos && !max) {
    a = std::atoi(u.c_str() + p + 1);
    if (auto c = u.find(',', p); c != std::string::npos) b = std::atoi(u.c_str() + c + 1);
  }
  struct Fixed {
    const char* name;
    int id, length, precision, scale;
  };
  static const std::map<std::string, Fixed> fixed = {
      {"INT", {"int", 56, 4, 10, 0}},
      {"INTEGER", {"int", 56, 4, 10, 0}},
      {"BIGINT", {"bigint", 127, 8, 19, 0}},
      {"SMALLINT", {"smallint", 52, 2, 5, 0}},
      {"TINYINT", {"tinyint", 48, 1, 3, 0}},
      {"BIT", {"bit", 104, 1, 1, 0}},
      {"MONEY", {"money", 60, 8, 19, 4}},
      {"SMALLMONEY", {"smallmoney", 122, 4, 10, 4}},
      {"FLOAT", {"float", 62, 8, 53, 0}},
      {"REAL", {"real", 59, 4, 24, 0}},
      {"DATETEXT", {"datetime", 61, 8, 23, 3}},
      {"TIMETEXT", {"time", 41, 5, 16, 7}},
      {"DATETEXT_DATE", {"date", 40, 3, 10, 0}},
      {"DATETEXT_SMALL", {"smalldatetime", 58, 4, 16, 0}},
      {"DATETEXT2", {"datetime2", 42, 8, 27, 7}},
      {"DATETEXT_OFFSET", {"datetimeoffset", 43, 10, 34, 7}},
      {"UNIQUEIDENTIFIER", {"uniqueidentifier", 36, 16, 0, 0}},
      {"ROWVERSION", {"timestamp", 189, 8, 0, 0}},
      {"TEXT", {"text", 35, 16, 0, 0}},
      {"NTEXT", {"ntext", 99, 16, 0, 0}},
      {"IMAGE", {"image", 34, 16, 0, 0}},
      {"", {"sql_variant", 98, 8016, 0, 0}},
  };
  if (auto it = fixed.find(base); it != fixed.end())
    return TypeFacts{it->second.name, it->second.id, it->second.length, it->second.precision,
                     it->second.scale};
  if (base == "DECIMAL" || base == "NUMERIC") {
    int p = a ? a : 18;
    int len = p <= 9 ? 5 : p <= 19 ? 9 : p <= 28 ? 13 : 17;
    return TypeFacts{base == "DECIMAL" ? "decimal" : "numeric", base == "DECIMAL" ? 106 : 108, len,
                     p, b};
  }
  struct Text {
    const char* name;
    int id, bytesPerChar;
  };
  static const std::map<std::string, Text> texts = {
      {"VARCHAR", {"varchar", 167, 1}},     {"NVARCHAR", {"nvarchar", 231, 2}},
      {"CHAR", {"char", 175, 1}},           {"NCHAR", {"nchar", 239, 2}},
      {"VARBINARY", {"varbinary", 165, 1}}, {"BINARY", {"binary", 173, 1}},
  };
  if (auto it = texts.find(base); it != texts.end())
    return TypeFacts{it->second.name, it->second.id,
                     max ? -1 : (a ? a : 1) * it->second.bytesPerChar, 0, 0};
  return TypeFacts{toLowerAscii(base), 0, 0, 0, 0};
}

void resultText(sqlite3_context* ctx, const std::string& s) {
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void typeName(sqlite3_context* ctx, int, sqlite3_value** argv) {
  resultText(ctx, factsOf(textOf(argv[0])).name);
}
void typeId(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, factsOf(textOf(argv[0])).id);
}
void typeLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, factsOf(textOf(argv[0])).length);
}
void typePrecision(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, factsOf(textOf(argv[0])).precision);
}
void typeScale(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, factsOf(textOf(argv[0])).scale);
}

void typeIdName(sqlite3_context* ctx, int, sqlite3_value** argv) {
  static const std::map<int, const char*> names = {
      {56, "int"},           {127, "bigint"},   {52, "smallint"},       {48, "tinyint"},
      {104, "bit"},          {60, "money"},     {122, "smallmoney"},    {62, "float"},
      {59, "real"},          {61, "datetime"},  {41, "time"},           {40, "date"},
      {58, "smalldatetime"}, {42, "datetime2"}, {43, "datetimeoffset"}, {36, "uniqueidentifier"},
      {189, "timestamp"},    {35, "text"},      {99, "ntext"},          {34, "image"},
      {106, "decimal"},      {108, "numeric"},  {167, "varchar"},       {231, "nvarchar"},
      {175, "char"},         {239, "nchar"},    {165, "varbinary"},     {173, "binary"},
      {98, "sql_variant"}};
  auto it = names.find(sqlite3_value_int(argv[0]));
  if (it != names.end()) resultText(ctx, it->second);
}

// The first value of a query run from inside a function; Null when there is no row.
Value lookup(sqlite3_context* ctx, const char* sql, std::initializer_list<std::string> args) {
  sqlite3* db = sqlite3_context_db_handle(ctx);
  sqlite3_stmt* st = nullptr;
  Value out;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return out;
  }
  int i = 1;
  for (const auto& a : args)
    sqlite3_bind_text(st, i++, a.data(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st) == SQLITE_ROW) {
    switch (sqlite3_column_type(st, 0)) {
      case SQLITE_INTEGER:
        out = Value::integer(sqlite3_column_int64(st, 0));
        break;
      case SQLITE_NULL:
        break;
      default:
        out = Value::str(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
  }
  sqlite3_finalize(st);
  return out;
}

void isAutoincrement(sqlite3_context* ctx, int, sqlite3_value** argv) {
  Value sql = lookup(ctx, "SELECT sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?1",
                     {textOf(argv[0])});
  sqlite3_result_int(
      ctx, !sql.isNull() && toUpperAscii(sql.text).find("AUTOINCREMENT") != std::string::npos);
}

void objectId(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  std::string full = textOf(argv[0]);
  std::string name = objectNamePart(full);
  if (!name.empty() && name[0] == '#') {
    // a temporary table: an id made from its place in this connection's temp schema
    Value v = lookup(
        ctx,
        "SELECT -rowid FROM temp.sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
        {name});
    resultValue(ctx, v);
    return;
  }
  Value v;
  if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
    std::string type = toUpperAscii(textOf(argv[1]));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    v = lookup(
        ctx, "SELECT object_id FROM main.tsql_objects WHERE name = ?1 COLLATE NOCASE AND type = ?2",
        {name, type});
  } else {
    v = lookup(
        ctx,
        "SELECT object_id FROM main.tsql_objects WHERE name = ?1 COLLATE NOCASE AND type <> 'SCH' "
        "ORDER BY object_id",
        {name});
  }
  resultValue(ctx, v);
}

// The schema an object's name places it in (see foldSchema): its id and name, or dbo's.
const char* kSchemaOf =
    "SELECT s.object_id + 4, s.name FROM main.tsql_objects o JOIN main.tsql_objects s ON s.type = "
    "'SCH' "
    "AND s.name = substr(o.name, 1, instr(o.name, '.') - 1) COLLATE NOCASE WHERE o.object_id = ?1 "
    "AND o.parent_object_id = 0";

void objectName(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  Value name =
      lookup(ctx, "SELECT name FROM main.tsql_objects WHERE object_id = ?1 AND type <> 'SCH'",
             {textOf(argv[0])});
  if (!lookup(ctx, kSchemaOf, {textOf(argv[0])}).isNull())
    name.text = name.text.substr(name.text.find('.') + 1);
  resultValue(ctx, name);
}

void objectSchemaName(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  Value present =
      lookup(ctx, "SELECT object_id FROM main.tsql_objects WHERE object_id = ?1 AND type <> 'SCH'",
             {textOf(argv[0])});
  if (present.isNull()) return;
  sqlite3* db = sqlite3_context_db_handle(ctx);
  sqlite3_stmt* st = nullptr;
  std::string schema = "dbo";
  if (sqlite3_prepare_v2(db, kSchemaOf, -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_int64(st, 1, present.i);
    if (sqlite3_step(st) == SQLITE_ROW)
      schema = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
  }
  sqlite3_finalize(st);
  resultText(ctx, schema);
}

void colLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return;
  std::string table = objectNamePart(textOf(argv[0]));
  std::string schema = !table.empty() && table[0] == '#' ? "temp" : "main";
  std::string sql =
      "SELECT type FROM " + schema + ".pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE";
  Value t = lookup(ctx, sql.c_str(), {table, textOf(argv[1])});
  if (t.kind == Value::Kind::Null) {
    // a table without a declared type still has the column
    Value any =
        lookup(ctx,
               ("SELECT 1 FROM " + schema + ".pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE")
                   .c_str(),
               {table, textOf(argv[1])});
    if (!any.isNull()) sqlite3_result_int(ctx, 8016);
    return;
  }
  sqlite3_result_int(ctx, factsOf(t.text).length);
}

void colName(sqlite3_context* ctx, int, sqlite3_value** argv) {
  Value t =
      lookup(ctx, "SELECT name FROM main.tsql_objects WHERE object_id = ?1", {textOf(argv[0])});
  if (t.isNull()) return;
  resultValue(
      ctx,
      lookup(ctx, "SELECT name FROM main.pragma_table_info(?1) WHERE cid + 1 = CAST(?2 AS INTEGER)",
             {t.text, textOf(argv[1])}));
}

void columnProperty(sqlite3_context* ctx, int, sqlite3_value** argv) {
  Value t =
      lookup(ctx, "SELECT name FROM main.tsql_objects WHERE object_id = ?1", {textOf(argv[0])});
  if (t.isNull()) return;
  std::string prop = toLowerAscii(textOf(argv[2]));
  const char* sql = nullptr;
  if (prop == "allowsnull")
    sql =
        "SELECT CASE WHEN \"notnull\" OR pk THEN 0 ELSE 1 END FROM main.pragma_table_info(?1) "
        "WHERE name = ?2 COLLATE NOCASE";
  else if (prop == "isidentity")
    sql =
        "SELECT CASE WHEN pk = 1 AND type = 'INTEGER' THEN 1 ELSE 0 END FROM "
        "main.pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE";
  else if (prop == "columnid")
    sql = "SELECT cid + 1 FROM main.pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE";
  else if (prop == "precision") {
    Value type =
        lookup(ctx, "SELECT type FROM main.pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE",
               {t.text, textOf(argv[1])});
    if (!type.isNull()) sqlite3_result_int(ctx, factsOf(type.text).precision);
    return;
  }
  if (!sql) return;
  resultValue(ctx, lookup(ctx, sql, {t.text, textOf(argv[1])}));
}

void objectProperty(sqlite3_context* ctx, int, sqlite3_value** argv) {
  Value type =
      lookup(ctx, "SELECT type FROM main.tsql_objects WHERE object_id = ?1", {textOf(argv[0])});
  if (type.isNull()) return;
  std::string prop = toLowerAscii(textOf(argv[1]));
  const std::string& t = type.text;
  int r = 0;
  if (prop == "isusertable" || prop == "istable")
    r = t == "U";
  else if (prop == "isprocedure")
    r = t == "P" || t == "PC";
  else if (prop == "isview")
    r = t == "V";
  else if (prop == "isscalarfunction")
    r = t == "FN";
  else if (prop == "isprimarykey")
    r = t == "PK";
  else if (prop == "isforeignkey")
    r = t == "F";
  else if (prop == "isdefaultcnst")
    r = t == "D";
  else if (prop == "ischeckcnst")
    r = t == "C";
  else if (prop == "isuniquecnst")
    r = t == "UQ";
  else if (prop == "isconstraint")
    r = t == "PK" || t == "F" || t == "D" || t == "C" || t == "UQ";
  else if (prop == "tablehasprimarykey") {
    Value pk =
        lookup(ctx, "SELECT 1 FROM main.tsql_objects WHERE parent_object_id = ?1 AND type = 'PK'",
               {textOf(argv[0])});
    r = !pk.isNull();
  } else if (prop == "ismsshipped")
    r = 0;
  else
    return;
  sqlite3_result_int(ctx, r);
}

void identCurrent(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  resultValue(ctx,
              lookup(ctx, "SELECT seq FROM main.sqlite_sequence WHERE name = ?1 COLLATE NOCASE",
                     {objectNamePart(textOf(argv[0]))}));
}

// IDENT_SEED and IDENT_INCR: the seed and increment kept with the table ("IDENTITY(100,1)"),
// 1 for an identity from before they were kept, NULL for a table without identity.
void identityPart(sqlite3_context* ctx, sqlite3_value** argv, int part) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  std::string name = objectNamePart(textOf(argv[0]));
  Value sql = lookup(
      ctx, "SELECT sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
      {name});
  if (sql.isNull() || toUpperAscii(sql.text).find("AUTOINCREMENT") == std::string::npos) return;
  Value d = lookup(
      ctx, "SELECT definition FROM main.tsql_objects WHERE type = 'U' AND name = ?1 COLLATE NOCASE",
      {name});
  long long seed = 1, step = 1;
  if (d.kind == Value::Kind::Text) std::sscanf(d.text.c_str(), "IDENTITY(%lld,%lld)", &seed, &step);
  sqlite3_result_int64(ctx, part == 0 ? seed : step);
}
void identSeed(sqlite3_context* ctx, int, sqlite3_value** argv) { identityPart(ctx, argv, 0); }
void identIncr(sqlite3_context* ctx, int, sqlite3_value** argv) { identityPart(ctx, argv, 1); }

// The rows of the table of an object id (sysindexes.rows).
void rowCount(sqlite3_context* ctx, int, sqlite3_value** argv) {
  Value t = lookup(ctx, "SELECT name FROM main.tsql_objects WHERE object_id = ?1 AND type = 'U'",
                   {textOf(argv[0])});
  if (t.isNull()) return;
  std::string sql = "SELECT COUNT(*) FROM main.\"";
  for (char c : t.text) sql += c == '"' ? std::string("\"\"") : std::string(1, c);
  resultValue(ctx, lookup(ctx, (sql + "\"").c_str(), {}));
}

// SCHEMA_NAME([id]) and SCHEMA_ID([name]): dbo, guest, INFORMATION_SCHEMA and sys are 1 to 4,
// a schema made by CREATE SCHEMA is its object id + 4; the default schema is dbo
const char* const kFixedSchemas[] = {"dbo", "guest", "INFORMATION_SCHEMA", "sys"};

void schemaName(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc == 0) return resultText(ctx, "dbo");
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  int64_t id = sqlite3_value_int64(argv[0]);
  if (id >= 1 && id <= 4) return resultText(ctx, kFixedSchemas[id - 1]);
  resultValue(ctx, lookup(ctx,
                          "SELECT name FROM main.tsql_objects WHERE type = 'SCH' AND object_id + 4 "
                          "= CAST(?1 AS INTEGER)",
                          {std::to_string(id)}));
}

void schemaId(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc == 0) return sqlite3_result_int(ctx, 1);
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  std::string name = textOf(argv[0]);
  for (int i = 0; i < 4; ++i)
    if (iequals(name, kFixedSchemas[i])) return sqlite3_result_int(ctx, i + 1);
  resultValue(ctx,
              lookup(ctx,
                     "SELECT object_id + 4 FROM main.tsql_objects WHERE type = 'SCH' AND name = ?1 "
                     "COLLATE NOCASE",
                     {name}));
}
void indexProperty(sqlite3_context*, int, sqlite3_value**) {}  // no index properties are kept: NULL

}  // namespace

void registerCatalogFunctions(sqlite3* db) {
  int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int reads =
      SQLITE_UTF8;  // they read the schema: neither deterministic nor allowed in schema objects
  struct Def {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    int flags;
  };
  const Def defs[] = {
      {"tsql_type_name", 1, typeName, pure},
      {"tsql_type_id", 1, typeId, pure},
      {"tsql_type_length", 1, typeLength, pure},
      {"tsql_type_precision", 1, typePrecision, pure},
      {"tsql_type_scale", 1, typeScale, pure},
      {"tsql_typeid_name", 1, typeIdName, pure},
      {"tsql_is_autoincrement", 1, isAutoincrement, reads},
      {"tsql_object_id", -1, objectId, reads},
      {"tsql_object_name", -1, objectName, reads},
      {"tsql_col_length", 2, colLength, reads},
      {"tsql_col_name", 2, colName, reads},
      {"tsql_columnproperty", 3, columnProperty, reads},
      {"tsql_objectproperty", 2, objectProperty, reads},
      {"tsql_indexproperty", 3, indexProperty, reads},
      {"tsql_ident_current", 1, identCurrent, reads},
      {"tsql_ident_seed", 1, identSeed, reads},
      {"tsql_ident_incr", 1, identIncr, reads},
      {"tsql_row_count", 1, rowCount, reads},
      {"tsql_schema_name", -1, schemaName, reads},
      {"tsql_schema_id", -1, schemaId, reads},
      {"tsql_object_schema_name", -1, objectSchemaName, reads},
  };
  for (const auto& d : defs)
    sqlite3_create_function(db, d.name, d.args, d.flags, nullptr, d.fn, nullptr, nullptr);
}

}  // namespace tsql::detail
