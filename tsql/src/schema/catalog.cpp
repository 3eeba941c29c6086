// The layer's object table and the catalogue views over it (see catalog.h): ids of tables and
// their constraints kept in step with the schema, routines stored by name.
#include "schema/catalog.h"

#include <cstdio>
#include <tuple>

#include "schema/table_model.h"
#include "support/ascii_case.h"
#include "syntax/ast.h"

namespace tsql::detail {

namespace {

// Runs a statement of the layer with text parameters; returns the first column of each row.
std::vector<Value> rows(Database::Impl& db, const std::string& sql,
                        std::initializer_list<Value> params = {}) {
  PreparedStatement ps = db.prepare(sql, "");
  int i = 1;
  for (const auto& p : params) {
    if (p.kind == Value::Kind::Integer)
      sqlite3_bind_int64(ps.get(), i, p.i);
    else if (p.isNull())
      sqlite3_bind_null(ps.get(), i);
    else
      sqlite3_bind_text(ps.get(), i, p.text.data(), static_cast<int>(p.text.size()),
                        SQLITE_TRANSIENT);
    ++i;
  }
  std::vector<Value> out;
  while (true) {
    int rc = db.stepOwn(ps.get());
    if (rc == SQLITE_ROW) {
      Value v;
      switch (sqlite3_column_type(ps.get(), 0)) {
        case SQLITE_INTEGER:
          v = Value::integer(sqlite3_column_int64(ps.get(), 0));
          break;
        case SQLITE_NULL:
          break;
        default:
          v = Value::str(reinterpret_cast<const char*>(sqlite3_column_text(ps.get(), 0)));
      }
      out.push_back(v);
      continue;
    }
    if (rc == SQLITE_DONE) break;
    throw sqliteError(db.db, rc, sql);
  }
  return out;
}

const char* kCreateObjects =
    "CREATE TABLE IF NOT EXISTS tsql_objects (object_id INTEGER PRIMARY KEY AUTOINCREMENT, name "
    "TEXT NOT NULL, "
    "type TEXT NOT NULL, parent_object_id INTEGER NOT NULL DEFAULT 0, parent_column TEXT, "
    "definition TEXT, "
    "ref_table TEXT, on_delete TEXT, on_update TEXT, create_date TEXT, modify_date TEXT, "
    "is_not_trusted INTEGER NOT NULL DEFAULT 0, is_disabled INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS tsql_objects_name ON tsql_objects (name COLLATE NOCASE);"
    "CREATE INDEX IF NOT EXISTS tsql_objects_parent ON tsql_objects (parent_object_id)";

void setConstraintState(Database::Impl& db, int64_t table, const std::string& name,
                        const char* column, bool on) {
  rows(db,
       std::string("UPDATE tsql_objects SET ") + column +
           " = ?3 WHERE parent_object_id = ?1 AND name = ?2 COLLATE NOCASE "
           "AND type IN ('F','C')",
       {Value::integer(table), Value::str(name), Value::integer(on ? 1 : 0)});
}

// Whether the object table keeps the state of constraints (is_not_trusted, is_disabled).
bool hasTrustColumns(Database::Impl& db) {
  return !rows(db, "SELECT 1 FROM pragma_table_info('tsql_objects') WHERE name = 'is_not_trusted'",
               {})
              .empty();
}

int64_t tableObjectId(Database::Impl& db, const std::string& table, bool create) {
  auto ids = rows(
      db,
      "SELECT object_id FROM tsql_objects WHERE type IN ('U', 'V') AND name = ?1 COLLATE NOCASE",
      {Value::str(table)});
  if (!ids.empty()) return ids[0].i;
  if (!create) return 0;
  rows(db,
       "INSERT INTO tsql_objects (name, type, create_date, modify_date) VALUES (?1, 'U', "
       "datetime('now','localtime'), datetime('now','localtime'))",
       {Value::str(table)});
  return sqlite3_last_insert_rowid(db.db);
}

}  // namespace

std::string objectNamePart(std::string_view qualified) {
  // the parts of a dotted name, brackets and quotes removed
  Name n;
  n.parts.emplace_back();
  bool inBracket = false;
  for (char c : qualified) {
    if (c == '[' && !inBracket) {
      inBracket = true;
      continue;
    }
    if (c == ']' && inBracket) {
      inBracket = false;
      continue;
    }
    if (c == '"') continue;
    if (c == '.' && !inBracket) {
      n.parts.emplace_back();
      continue;
    }
    n.parts.back() += c;
  }
  for (auto& part : n.parts) {
    while (!part.empty() && part.back() == ' ') part.pop_back();
    while (!part.empty() && part.front() == ' ') part.erase(part.begin());
  }
  foldSchema(n);
  return n.last();
}

void syncTableObjects(Database::Impl& db, const std::string& table) {
  auto sql = rows(
      db, "SELECT sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
      {Value::str(table)});
  if (sql.empty()) return;
  int64_t id = tableObjectId(db, table, true);
  rows(db,
       "UPDATE tsql_objects SET modify_date = datetime('now','localtime'), name = ?2 WHERE "
       "object_id = ?1",
       {Value::integer(id), Value::str(table)});
  // the state of the checks and foreign keys stays with their names
  std::vector<Value> untrusted, disabled;
  if (hasTrustColumns(db)) {
    untrusted =
        rows(db, "SELECT name FROM tsql_objects WHERE parent_object_id = ?1 AND is_not_trusted",
             {Value::integer(id)});
    disabled = rows(db, "SELECT name FROM tsql_objects WHERE parent_object_id = ?1 AND is_disabled",
                    {Value::integer(id)});
  }
  rows(db,
       "DELETE FROM tsql_objects WHERE parent_object_id = ?1 AND type IN ('PK','UQ','F','C','D')",
       {Value::integer(id)});
  TableModel model;
  try {
    model = modelFromSql(sql[0].text);
  } catch (const SqlError&) {
    return;  // a table written by hand in a form the layer does not read: no named constraints
  }
  const char* insert =
      "INSERT INTO tsql_objects (name, type, parent_object_id, parent_column, definition, "
      "ref_table, on_delete, on_update, "
      "create_date, modify_date) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
      "datetime('now','localtime'), datetime('now','localtime'))";
  auto add = [&](const std::string& name, const char* type, const std::string& column,
                 const std::string& definition, const std::string& ref = {},
                 const std::string& onDelete = {}, const std::string& onUpdate = {}) {
    if (name.empty()) return;
    PreparedStatement ps = db.prepare(insert, "");
    sqlite3_stmt* st = ps.get();
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, type, -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, 3, id);
    auto text = [&](int i, const std::string& v) {
      if (v.empty())
        sqlite3_bind_null(st, i);
      else
        sqlite3_bind_text(st, i, v.c_str(), -1, SQLITE_TRANSIENT);
    };
    text(4, column);
    text(5, definition);
    text(6, ref);
    text(7, onDelete);
    text(8, onUpdate);
    int rc = db.stepOwn(st);
    if (rc != SQLITE_DONE) throw sqliteError(db.db, rc, insert);
  };
  for (const auto& c : model.columns) {
    if (c.identity) add(c.identityName, "PK", c.name, {});
    if (!c.defaultSql.empty()) add(c.defaultName, "D", c.name, sqlServerDefinition(c.defaultSql));
  }
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
    return s;
  };
  if (model.primaryKey) add(model.primaryKey->name, "PK", join(model.primaryKey->columns), {});
  for (const auto& u : model.uniques) add(u.name, "UQ", join(u.columns), {});
  for (const auto& f : model.foreignKeys)
    add(f.name, "F", join(f.columns), join(f.refColumns), f.refTable,
        f.onDelete.empty() ? "NO ACTION" : f.onDelete,
        f.onUpdate.empty() ? "NO ACTION" : f.onUpdate);
  for (const auto& c : model.checks) add(c.name, "C", {}, sqlServerDefinition(c.sql));
  for (const auto& n : untrusted) setConstraintState(db, id, n.text, "is_not_trusted", true);
  for (const auto& n : disabled) setConstraintState(db, id, n.text, "is_disabled", true);
}

void storeIdentity(Database::Impl& db, const std::string& table, bool temp, int64_t seed,
                   int64_t step) {
  if (temp) {
    db.tempIdentities[toLowerAscii(table)] = {seed, step};
    return;
  }
  int64_t id = tableObjectId(db, table, false);
  if (!id) return;
  std::string definition = "IDENTITY(" + std::to_string(seed) + "," + std::to_string(step) + ")";
  rows(db, "UPDATE tsql_objects SET definition = ?2 WHERE object_id = ?1",
       {Value::integer(id), Value::str(definition)});
}

void identityOf(Database::Impl& db, const std::string& table, bool temp, int64_t& seed,
                int64_t& step) {
  seed = step = 1;
  if (temp) {
    auto it = db.tempIdentities.find(toLowerAscii(table));
    if (it != db.tempIdentities.end()) std::tie(seed, step) = it->second;
    return;
  }
  auto d =
      rows(db, "SELECT definition FROM tsql_objects WHERE type = 'U' AND name = ?1 COLLATE NOCASE",
           {Value::str(table)});
  if (d.empty() || d[0].kind != Value::Kind::Text) return;
  long long a = 1, b = 1;
  if (std::sscanf(d[0].text.c_str(), "IDENTITY(%lld,%lld)", &a, &b) == 2) {
    seed = a;
    step = b;
  }
}

void setConstraintTrust(Database::Impl& db, const std::string& table,
                        const std::vector<std::string>& names, std::optional<bool> trusted,
                        std::optional<bool> enabled) {
  int64_t id = tableObjectId(db, table, false);
  if (!id || !hasTrustColumns(db)) return;
  std::vector<std::string> all = names;
  if (names.size() == 1 && iequals(names[0], "ALL")) {
    all.clear();
    for (const auto& n :
         rows(db, "SELECT name FROM tsql_objects WHERE parent_object_id = ?1 AND type IN ('F','C')",
              {Value::integer(id)}))
      all.push_back(n.text);
  }
  for (const auto& n : all) {
    if (trusted) setConstraintState(db, id, n, "is_not_trusted", !*trusted);
    if (enabled) setConstraintState(db, id, n, "is_disabled", !*enabled);
  }
}

void dropTableObjects(Database::Impl& db, const std::string& table) {
  int64_t id = tableObjectId(db, table, false);
  if (!id) return;
  rows(db, "DELETE FROM tsql_objects WHERE object_id = ?1 OR parent_object_id = ?1",
       {Value::integer(id)});
}

void storeRoutine(Database::Impl& db, const std::string& name, const std::string& type,
                  const std::string& definition) {
  auto ids = rows(db,
                  "SELECT object_id FROM tsql_objects WHERE type IN ('P','PC','FN','V') AND name = "
                  "?1 COLLATE NOCASE",
                  {Value::str(name)});
  if (!ids.empty()) {
    rows(db,
         "UPDATE tsql_objects SET type = ?2, definition = ?3, modify_date = "
         "datetime('now','localtime') WHERE object_id = ?1",
         {ids[0], Value::str(type), Value::str(definition)});
    return;
  }
  rows(db,
       "INSERT INTO tsql_objects (name, type, definition, create_date, modify_date) VALUES (?1, "
       "?2, ?3, "
       "datetime('now','localtime'), datetime('now','localtime'))",
       {Value::str(name), Value::str(type), Value::str(definition)});
}

bool findRoutine(Database::Impl& db, const std::string& name, std::string& type,
                 std::string& definition) {
  PreparedStatement ps = db.prepare(
      "SELECT type, definition FROM tsql_objects WHERE type IN ('P','PC','FN','V') AND name = ?1 "
      "COLLATE NOCASE",
      "");
  sqlite3_bind_text(ps.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(ps.get()) != SQLITE_ROW) return false;
  type = reinterpret_cast<const char*>(sqlite3_column_text(ps.get(), 0));
  auto d = sqlite3_column_text(ps.get(), 1);
  definition = d ? reinterpret_cast<const char*>(d) : "";
  return true;
}

void dropRoutine(Database::Impl& db, const std::string& name) {
  rows(db,
       "DELETE FROM tsql_objects WHERE type IN ('P','PC','FN','V') AND name = ?1 COLLATE NOCASE",
       {Value::str(name)});
}

namespace {

const char* kTypeDesc =
    "CASE o.type WHEN 'U' THEN 'USER_TABLE' WHEN 'P' THEN 'SQL_STORED_PROCEDURE' WHEN 'FN' THEN "
    "'SQL_SCALAR_FUNCTION' "
    "WHEN 'V' THEN 'VIEW' WHEN 'PK' THEN 'PRIMARY_KEY_CONSTRAINT' WHEN 'UQ' THEN "
    "'UNIQUE_CONSTRAINT' "
    "WHEN 'F' THEN 'FOREIGN_KEY_CONSTRAINT' WHEN 'D' THEN 'DEFAULT_CONSTRAINT' WHEN 'C' THEN "
    "'CHECK_CONSTRAINT' END";

std::string views(bool trustColumns) {
  const std::string untrusted = trustColumns ? "o.is_not_trusted" : "0";
  const std::string disabled = trustColumns ? "o.is_disabled" : "0";
  std::string v;
  auto view = [&](const std::string& name, const std::string& body) {
    v += "CREATE TEMP VIEW IF NOT EXISTS " + name + " AS " + body + ";\n";
  };
  // Every object but the schemas, with its name in its schema and the schema's id and name: an
  // object in a schema other than dbo is kept as "schema.name", a constraint is in its table's
  // schema. A schema's id is its object id + 4 (1 to 4 are dbo, guest, INFORMATION_SCHEMA, sys).
  view("tsql_schema_objects",
       "SELECT o.object_id AS object_id, o.name AS name, o.type AS type, o.parent_object_id AS "
       "parent_object_id, "
       "o.parent_column AS parent_column, o.definition AS definition, o.ref_table AS ref_table, "
       "o.on_delete AS on_delete, "
       "o.on_update AS on_update, o.create_date AS create_date, o.modify_date AS modify_date, "
       "CASE WHEN s.object_id IS NULL OR o.parent_object_id > 0 THEN o.name ELSE substr(o.name, "
       "length(s.name) + 2) END "
       "AS local_name, coalesce(s.object_id + 4, 1) AS schema_id, coalesce(s.name, 'dbo') AS "
       "schema_name "
       "FROM main.tsql_objects o LEFT JOIN main.tsql_objects p ON o.parent_object_id > 0 AND "
       "p.object_id = o.parent_object_id "
       "LEFT JOIN main.tsql_objects s ON s.type = 'SCH' AND s.name = substr(coalesce(p.name, "
       "o.name), 1, "
       "instr(coalesce(p.name, o.name), '.') - 1) COLLATE NOCASE WHERE o.type <> 'SCH'");
  const std::string obj = "tsql_schema_objects o";
  view("tsql_sys_objects",
       "SELECT o.local_name COLLATE tsql_ci AS name, o.object_id AS object_id, NULL AS "
       "principal_id, o.schema_id AS schema_id, "
       "o.parent_object_id AS parent_object_id, o.type COLLATE tsql_ci AS type, " +
           std::string(kTypeDesc) +
           " COLLATE tsql_ci AS type_desc, o.create_date AS create_date, o.modify_date AS "
           "modify_date, 0 AS is_ms_shipped, "
           "0 AS is_published, 0 AS is_schema_published FROM " +
           obj);
  view("tsql_sys_tables",
       "SELECT name, object_id, principal_id, schema_id, parent_object_id, type, type_desc, "
       "create_date, modify_date, "
       "is_ms_shipped, 0 AS lob_data_space_id, 0 AS is_replicated, 0 AS "
       "has_unchecked_assembly_data, 0 AS temporal_type "
       "FROM tsql_sys_objects WHERE type = 'U'");
  view("tsql_sys_procedures", "SELECT * FROM tsql_sys_objects WHERE type IN ('P','PC')");
  view("tsql_sys_views", "SELECT * FROM tsql_sys_objects WHERE type = 'V'");
  view("tsql_sys_schemas",
       "SELECT 'dbo' COLLATE tsql_ci AS name, 1 AS schema_id, 1 AS principal_id UNION ALL SELECT "
       "'guest', 2, 2 "
       "UNION ALL SELECT 'INFORMATION_SCHEMA', 3, 3 UNION ALL SELECT 'sys', 4, 4 "
       "UNION ALL SELECT s.name, s.object_id + 4, 1 FROM main.tsql_objects s WHERE s.type = 'SCH'");
  view("tsql_information_schema_schemata",
       "SELECT 'main' AS CATALOG_NAME, name AS SCHEMA_NAME, 'dbo' AS SCHEMA_OWNER, NULL AS "
       "DEFAULT_CHARACTER_SET_CATALOG, "
       "NULL AS DEFAULT_CHARACTER_SET_SCHEMA, 'iso_1' AS DEFAULT_CHARACTER_SET_NAME FROM "
       "tsql_sys_schemas");
  view("tsql_sysobjects",
       "SELECT o.local_name COLLATE tsql_ci AS name, o.object_id AS id, o.type COLLATE tsql_ci AS "
       "xtype, o.schema_id AS uid, 0 AS info, "
       "0 AS status, o.parent_object_id AS parent_obj, o.create_date AS crdate, o.modify_date AS "
       "refdate, "
       "o.type COLLATE tsql_ci AS type, 0 AS category FROM " +
           obj);
  const std::string cols =
      "FROM tsql_schema_objects o JOIN pragma_table_info(o.name) c WHERE o.type = 'U'";
  const std::string dflt =
      "(SELECT d.object_id FROM main.tsql_objects d WHERE d.type = 'D' AND d.parent_object_id = "
      "o.object_id AND "
      "d.parent_column = c.name COLLATE NOCASE)";
  view("tsql_sys_columns",
       "SELECT o.object_id AS object_id, c.name COLLATE tsql_ci AS name, c.cid + 1 AS column_id, "
       "tsql_type_id(c.type) AS system_type_id, "
       "tsql_type_id(c.type) AS user_type_id, tsql_type_length(c.type) AS max_length, "
       "tsql_type_precision(c.type) AS precision, "
       "tsql_type_scale(c.type) AS scale, CASE WHEN c.\"notnull\" OR c.pk THEN 0 ELSE 1 END AS "
       "is_nullable, "
       "CASE WHEN c.pk = 1 AND c.type = 'INTEGER' AND tsql_is_autoincrement(o.name) THEN 1 ELSE 0 "
       "END AS is_identity, "
       "0 AS is_computed, CASE WHEN c.type = 'ROWVERSION' THEN 1 ELSE 0 END AS is_rowguidcol, "
       "ifnull(" +
           dflt +
           ", 0) AS default_object_id, CASE WHEN tsql_type_name(c.type) IN "
           "('varchar','nvarchar','char','nchar','text','ntext') "
           "THEN 'Latin1_General_CI_AS' END AS collation_name " +
           cols);
  view("tsql_syscolumns",
       "SELECT c.name COLLATE tsql_ci AS name, o.object_id AS id, c.cid + 1 AS colid, "
       "tsql_type_id(c.type) AS xtype, "
       "tsql_type_id(c.type) AS xusertype, tsql_type_id(c.type) AS type, tsql_type_length(c.type) "
       "AS length, "
       "tsql_type_precision(c.type) AS prec, tsql_type_scale(c.type) AS scale, "
       "CASE WHEN c.\"notnull\" OR c.pk THEN 0 ELSE 1 END AS isnullable, "
       "CASE WHEN c.pk = 1 AND c.type = 'INTEGER' AND tsql_is_autoincrement(o.name) THEN 128 ELSE "
       "0 END AS status, "
       "CASE WHEN c.pk = 1 AND c.type = 'INTEGER' AND tsql_is_autoincrement(o.name) THEN 1 ELSE 0 "
       "END AS colstat, "
       "ifnull(" +
           dflt + ", 0) AS cdefault, c.cid + 1 AS colorder " + cols);
  view("tsql_sys_indexes",
       "SELECT i.object_id AS object_id, i.name COLLATE tsql_ci AS name, i.index_id AS index_id, "
       "CASE i.type WHEN 'PK' THEN 1 ELSE 2 END AS type, CASE i.type WHEN 'PK' THEN 'CLUSTERED' "
       "ELSE 'NONCLUSTERED' END AS type_desc, "
       "i.is_unique AS is_unique, CASE i.type WHEN 'PK' THEN 1 ELSE 0 END AS is_primary_key, "
       "CASE i.type WHEN 'UQ' THEN 1 ELSE 0 END AS is_unique_constraint, 0 AS is_disabled, 0 AS "
       "is_hypothetical, 1 AS data_space_id "
       "FROM tsql_index_list i");
  view("tsql_sys_foreign_keys",
       "SELECT o.name COLLATE tsql_ci AS name, o.object_id AS object_id, NULL AS principal_id, 1 "
       "AS schema_id, "
       "o.parent_object_id AS parent_object_id, 'F' AS type, 'FOREIGN_KEY_CONSTRAINT' AS "
       "type_desc, o.create_date AS create_date, "
       "o.modify_date AS modify_date, 0 AS is_ms_shipped, "
       "(SELECT r.object_id FROM main.tsql_objects r WHERE r.type = 'U' AND r.name = o.ref_table "
       "COLLATE NOCASE) AS referenced_object_id, "
       "1 AS key_index_id, " +
           disabled + " AS is_disabled, 0 AS is_not_for_replication, " + untrusted +
           " AS is_not_trusted, "
           "CASE o.on_delete WHEN 'CASCADE' THEN 1 WHEN 'SET NULL' THEN 2 WHEN 'SET DEFAULT' THEN "
           "3 ELSE 0 END AS delete_referential_action, "
           "replace(ifnull(o.on_delete, 'NO ACTION'), ' ', '_') AS delete_referential_action_desc, "
           "CASE o.on_update WHEN 'CASCADE' THEN 1 WHEN 'SET NULL' THEN 2 WHEN 'SET DEFAULT' THEN "
           "3 ELSE 0 END AS update_referential_action, "
           "replace(ifnull(o.on_update, 'NO ACTION'), ' ', '_') AS update_referential_action_desc "
           "FROM main.tsql_objects o WHERE o.type = 'F'");
  view("tsql_sys_default_constraints",
       "SELECT o.name COLLATE tsql_ci AS name, o.object_id AS object_id, 1 AS schema_id, "
       "o.parent_object_id AS parent_object_id, "
       "'D' AS type, 'DEFAULT_CONSTRAINT' AS type_desc, o.definition AS definition, "
       "(SELECT c.cid + 1 FROM main.tsql_objects t JOIN pragma_table_info(t.name) c WHERE "
       "t.object_id = o.parent_object_id "
       "AND c.name = o.parent_column COLLATE NOCASE) AS parent_column_id, 0 AS is_system_named "
       "FROM main.tsql_objects o WHERE o.type = 'D'");
  view("tsql_sys_check_constraints",
       "SELECT o.name COLLATE tsql_ci AS name, o.object_id AS object_id, o.parent_object_id AS "
       "parent_object_id, 'C' AS type, "
       "o.definition AS definition, " +
           disabled + " AS is_disabled, " + untrusted +
           " AS is_not_trusted "
           "FROM main.tsql_objects o WHERE o.type = 'C'");
  view("tsql_sys_key_constraints",
       "SELECT o.name COLLATE tsql_ci AS name, o.object_id AS object_id, o.parent_object_id AS "
       "parent_object_id, "
       "o.type COLLATE tsql_ci AS type, " +
           std::string(kTypeDesc) +
           " AS type_desc FROM main.tsql_objects o WHERE o.type IN ('PK','UQ')");
  view("tsql_information_schema_tables",
       "SELECT 'main' AS TABLE_CATALOG, o.schema_name COLLATE tsql_ci AS TABLE_SCHEMA, "
       "o.local_name COLLATE tsql_ci AS TABLE_NAME, "
       "CASE o.type WHEN 'V' THEN 'VIEW' ELSE 'BASE TABLE' END AS TABLE_TYPE FROM "
       "tsql_schema_objects o WHERE o.type IN ('U','V')");
  view("tsql_information_schema_columns",
       "SELECT 'main' AS TABLE_CATALOG, o.schema_name COLLATE tsql_ci AS TABLE_SCHEMA, "
       "o.local_name COLLATE tsql_ci AS TABLE_NAME, "
       "c.name COLLATE tsql_ci AS COLUMN_NAME, c.cid + 1 AS ORDINAL_POSITION, c.dflt_value AS "
       "COLUMN_DEFAULT, "
       "CASE WHEN c.\"notnull\" OR c.pk THEN 'NO' ELSE 'YES' END AS IS_NULLABLE, "
       "tsql_type_name(c.type) AS DATA_TYPE, "
       "CASE WHEN tsql_type_name(c.type) IN "
       "('varchar','nvarchar','char','nchar','varbinary','binary') THEN "
       "CASE WHEN tsql_type_length(c.type) = -1 THEN -1 WHEN tsql_type_name(c.type) IN "
       "('nvarchar','nchar') THEN tsql_type_length(c.type) / 2 "
       "ELSE tsql_type_length(c.type) END END AS CHARACTER_MAXIMUM_LENGTH, "
       "CASE WHEN tsql_type_precision(c.type) > 0 THEN tsql_type_precision(c.type) END AS "
       "NUMERIC_PRECISION, "
       "CASE WHEN tsql_type_precision(c.type) > 0 THEN tsql_type_scale(c.type) END AS "
       "NUMERIC_SCALE " +
           cols);
  view("tsql_information_schema_table_constraints",
       "SELECT 'main' AS CONSTRAINT_CATALOG, t.schema_name AS CONSTRAINT_SCHEMA, o.name COLLATE "
       "tsql_ci AS CONSTRAINT_NAME, "
       "'main' AS TABLE_CATALOG, t.schema_name AS TABLE_SCHEMA, t.local_name COLLATE tsql_ci AS "
       "TABLE_NAME, "
       "CASE o.type WHEN 'PK' THEN 'PRIMARY KEY' WHEN 'UQ' THEN 'UNIQUE' WHEN 'F' THEN 'FOREIGN "
       "KEY' ELSE 'CHECK' END AS CONSTRAINT_TYPE "
       "FROM main.tsql_objects o JOIN tsql_schema_objects t ON t.object_id = o.parent_object_id "
       "WHERE o.type IN ('PK','UQ','F','C')");
  view("tsql_information_schema_routines",
       "SELECT 'main' AS ROUTINE_CATALOG, o.schema_name AS ROUTINE_SCHEMA, o.local_name COLLATE "
       "tsql_ci AS ROUTINE_NAME, "
       "CASE o.type WHEN 'FN' THEN 'FUNCTION' ELSE 'PROCEDURE' END AS ROUTINE_TYPE, o.definition "
       "AS ROUTINE_DEFINITION "
       "FROM tsql_schema_objects o WHERE o.type IN ('P','PC','FN')");
  return v + compatibilityViewsSql();
}

}  // namespace

void installCatalog(Database::Impl& db) {
  // The statements below take the write lock even when they find nothing to change, so that a
  // program that holds the database is met here, at the open, as before.
  db.exec(kCreateObjects);
  if (!hasTrustColumns(db))  // an object table from before constraints kept their state
    db.exec(
        "ALTER TABLE tsql_objects ADD COLUMN is_not_trusted INTEGER NOT NULL DEFAULT 0; "
        "ALTER TABLE tsql_objects ADD COLUMN is_disabled INTEGER NOT NULL DEFAULT 0");
  // tables created or dropped behind the layer's back are taken in
  db.exec(
      "DELETE FROM tsql_objects WHERE type = 'U' AND name NOT IN (SELECT name FROM "
      "main.sqlite_schema WHERE type = 'table');"
      "DELETE FROM tsql_objects WHERE type = 'V' AND name NOT IN (SELECT name FROM "
      "main.sqlite_schema WHERE type = 'view');"
      "DELETE FROM tsql_objects WHERE type IN ('PK','UQ','F','C','D') AND parent_object_id NOT IN "
      "(SELECT object_id FROM tsql_objects);"
      "INSERT INTO tsql_objects (name, type, create_date, modify_date) SELECT name, 'V', "
      "datetime('now','localtime'), "
      "datetime('now','localtime') FROM main.sqlite_schema s WHERE s.type = 'view' AND NOT EXISTS "
      "(SELECT 1 FROM tsql_objects o "
      "WHERE o.type = 'V' AND o.name = s.name COLLATE NOCASE)");
  auto missing = rows(db,
                      "SELECT name FROM main.sqlite_schema s WHERE s.type = 'table' AND s.name NOT "
                      "LIKE 'sqlite!_%' ESCAPE '!' "
                      "AND s.name NOT LIKE 'tsql!_%' ESCAPE '!' AND NOT EXISTS (SELECT 1 FROM "
                      "tsql_objects o WHERE o.type = 'U' "
                      "AND o.name = s.name COLLATE NOCASE)");
  for (const auto& t : missing) syncTableObjects(db, t.text);
}

void installCatalogueViews(Database::Impl& db) {
  auto made = rows(
      db, "SELECT 1 FROM temp.sqlite_schema WHERE type = 'view' AND name = 'tsql_sys_objects'");
  if (made.empty()) db.exec(views(hasTrustColumns(db)));
}

}  // namespace tsql::detail
