// The older compatibility views that install scripts still test (sysindexes, sysindexkeys,
// sysforeignkeys, sysconstraints, syscomments, sysdatabases) and the newer views over the same
// facts (sys.index_columns, sys.foreign_key_columns, sys.sql_modules, sys.databases), as
// temporary views over the object table and SQLite's pragmas, made with the other catalogue views.
#include "schema/catalog.h"

namespace tsql::detail {

namespace {

// A column list of the object table ("a,b") as the rows of json_each (key from 0, value).
std::string listRows(const std::string& column) {
  return "json_each('[\"' || replace(replace(replace(" + column +
         ", '\\', '\\\\'), '\"', '\\\"'), ',', '\",\"') || '\"]')";
}

// Every index of every table, numbered as SQL Server numbers them: the primary key is index 1,
// UNIQUE constraints and the indexes of CREATE INDEX follow from 2 in the order of their names.
// `columns` is the column list of a constraint as the object table keeps it ("a,b").
const char* kIndexList =
    "SELECT object_id, name, CASE WHEN type = 'PK' THEN 1 ELSE 1 + ROW_NUMBER() OVER (PARTITION "
    "BY object_id, type = 'PK' ORDER BY name COLLATE NOCASE) END AS index_id, type, is_unique, "
    "columns FROM (SELECT k.parent_object_id AS object_id, k.name AS name, k.type AS type, 1 AS "
    "is_unique, k.parent_column AS columns FROM main.tsql_objects k WHERE k.type IN ('PK','UQ') "
    "UNION ALL SELECT o.object_id, i.name, 'IX', i.\"unique\", NULL FROM main.tsql_objects o "
    "JOIN pragma_index_list(o.name) i WHERE o.type = 'U' AND i.origin = 'c')";

// The key columns of every index: of constraints from their column lists, of the other indexes
// from SQLite's own.
std::string indexKeys() {
  return "SELECT l.object_id AS object_id, l.index_id AS index_id, j.value AS column_name, j.key "
         "+ 1 AS key_ordinal, 0 AS is_descending_key FROM tsql_index_list l, " +
         listRows("l.columns") +
         " j WHERE l.type <> 'IX' "
         "UNION ALL SELECT l.object_id, l.index_id, x.name, x.seqno + 1, x.\"desc\" "
         "FROM tsql_index_list l JOIN pragma_index_xinfo(l.name) x ON x.key = 1 AND x.cid >= 0 "
         "WHERE l.type = 'IX'";
}

// The column id of `column` (a name) in the table of object id `table`.
std::string columnId(const std::string& table, const std::string& column) {
  return "(SELECT c.cid + 1 FROM main.tsql_objects t JOIN pragma_table_info(t.name) c WHERE "
         "t.object_id = " +
         table + " AND c.name = " + column + " COLLATE NOCASE)";
}

// The columns of a foreign key, side by side with the columns they reference.
std::string foreignKeyColumns() {
  return "SELECT f.object_id AS constraint_object_id, a.key + 1 AS constraint_column_id, "
         "f.parent_object_id AS parent_object_id, a.value AS parent_column, (SELECT r.object_id "
         "FROM main.tsql_objects r WHERE r.type = 'U' AND r.name = f.ref_table COLLATE NOCASE) AS "
         "referenced_object_id, b.value AS referenced_column FROM main.tsql_objects f, " +
         listRows("f.parent_column") + " a, " + listRows("f.definition") +
         " b WHERE f.type = 'F' AND a.key = b.key";
}

}  // namespace

std::string compatibilityViewsSql() {
  std::string v;
  auto view = [&](const std::string& name, const std::string& body) {
    v += "CREATE TEMP VIEW IF NOT EXISTS " + name + " AS " + body + ";\n";
  };
  view("tsql_index_list", kIndexList);
  view("tsql_index_keys", indexKeys());
  view("tsql_sys_index_columns",
       "SELECT k.object_id AS object_id, k.index_id AS index_id, k.key_ordinal AS "
       "index_column_id, " +
           columnId("k.object_id", "k.column_name") +
           " AS column_id, k.key_ordinal AS key_ordinal, k.is_descending_key AS is_descending_key, "
           "0 AS is_included_column, 0 AS partition_ordinal FROM tsql_index_keys k");
  // one row per index; a table without a primary key is a heap, which is index 0 without a name
  view(
      "tsql_sysindexes",
      "SELECT i.object_id AS id, i.name AS name, i.index_id AS indid, "
      "(SELECT group_concat(k.column_name) FROM tsql_index_keys k WHERE k.object_id = i.object_id "
      "AND k.index_id = i.index_id) AS keys, "
      "(SELECT COUNT(*) FROM tsql_index_keys k WHERE k.object_id = i.object_id AND k.index_id = "
      "i.index_id) AS keycnt, "
      "CASE WHEN i.is_unique THEN 2 ELSE 0 END + CASE WHEN i.is_primary_key THEN 2048 ELSE 0 END + "
      "CASE WHEN i.is_unique_constraint THEN 4096 ELSE 0 END AS status, 1 AS groupid, "
      "tsql_row_count(i.object_id) AS rows, tsql_row_count(i.object_id) AS rowcnt, "
      "0 AS OrigFillFactor FROM tsql_sys_indexes i "
      "UNION ALL SELECT o.object_id, NULL, 0, NULL, 0, 0, 1, tsql_row_count(o.object_id), "
      "tsql_row_count(o.object_id), 0 FROM main.tsql_objects o WHERE o.type = 'U' AND NOT EXISTS "
      "(SELECT 1 FROM main.tsql_objects k WHERE k.parent_object_id = o.object_id AND k.type = "
      "'PK')");
  view("tsql_sysindexkeys", "SELECT k.object_id AS id, k.index_id AS indid, " +
                                columnId("k.object_id", "k.column_name") +
                                " AS colid, k.key_ordinal AS keyno FROM tsql_index_keys k");
  view("tsql_sys_foreign_key_columns",
       "SELECT constraint_object_id, constraint_column_id, parent_object_id, " +
           columnId("f.parent_object_id", "f.parent_column") +
           " AS parent_column_id, referenced_object_id, " +
           columnId("f.referenced_object_id", "f.referenced_column") +
           " AS referenced_column_id FROM (" + foreignKeyColumns() + ") f");
  view(
      "tsql_sysforeignkeys",
      "SELECT constraint_object_id AS constid, parent_object_id AS fkeyid, referenced_object_id AS "
      "rkeyid, parent_column_id AS fkey, referenced_column_id AS rkey, constraint_column_id AS "
      "keyno FROM tsql_sys_foreign_key_columns");
  // status: the kind in the low bits (1 primary key, 2 unique, 3 foreign key, 4 check, 5 default),
  // 16 for a constraint of one column, 32 for one of the table
  view("tsql_sysconstraints",
       "SELECT o.object_id AS constid, o.parent_object_id AS id, CASE WHEN o.type = 'D' THEN " +
           columnId("o.parent_object_id", "o.parent_column") +
           " ELSE 0 END AS colid, 0 AS spare1, CASE o.type WHEN 'PK' THEN 1 WHEN 'UQ' THEN 2 WHEN "
           "'F' THEN 3 WHEN 'C' THEN 4 ELSE 5 END + CASE WHEN o.type = 'D' THEN 16 ELSE 32 END AS "
           "status, 0 AS actions, 0 AS error FROM main.tsql_objects o "
           "WHERE o.type IN ('PK','UQ','F','C','D')");
  // the text of procedures, functions and views (and of defaults and checks) in pieces of 4000
  // characters, as SQL Server keeps them
  view("tsql_syscomments",
       "WITH RECURSIVE piece(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM piece WHERE n * 4000 < "
       "(SELECT max(length(definition)) FROM main.tsql_objects)) "
       "SELECT o.object_id AS id, 0 AS number, piece.n AS colid, 0 AS status, "
       "CAST(substr(o.definition, (piece.n - 1) * 4000 + 1, 4000) AS BLOB) AS ctext, 0 AS "
       "texttype, 0 AS language, 0 AS encrypted, 0 AS compressed, substr(o.definition, (piece.n - "
       "1) * 4000 + 1, 4000) AS text FROM main.tsql_objects o JOIN piece ON (piece.n - 1) * 4000 "
       "< length(o.definition) WHERE o.type IN ('P','PC','FN','V','D','C')");
  view("tsql_sys_sql_modules",
       "SELECT o.object_id AS object_id, o.definition AS definition, 1 AS uses_ansi_nulls, 1 AS "
       "uses_quoted_identifier, 0 AS is_schema_bound, NULL AS execute_as_principal_id "
       "FROM main.tsql_objects o WHERE o.type IN ('P','PC','FN','V')");
  // the one database the layer holds, with what ALTER DATABASE accepts for it
  const std::string created = "(SELECT min(create_date) FROM main.tsql_objects)";
  const std::string level = std::to_string(kCompatibilityLevel);
  view("tsql_sys_databases",
       "SELECT '" + std::string(kDatabaseName) +
           "' COLLATE tsql_ci AS name, 5 AS database_id, NULL AS source_database_id, "
           "x'01' AS owner_sid, " +
           created + " AS create_date, " + level +
           " AS compatibility_level, 'Latin1_General_CI_AS' AS collation_name, 0 AS user_access, "
           "'MULTI_USER' AS user_access_desc, 0 AS is_read_only, 0 AS is_auto_close_on, 0 AS "
           "is_auto_shrink_on, 0 AS state, 'ONLINE' AS state_desc, 1 AS snapshot_isolation_state, "
           "'ON' AS snapshot_isolation_state_desc, 1 AS is_read_committed_snapshot_on, 3 AS "
           "recovery_model, 'SIMPLE' AS recovery_model_desc, 0 AS is_broker_enabled");
  view("tsql_sysdatabases", "SELECT '" + std::string(kDatabaseName) +
                                "' COLLATE tsql_ci AS name, 5 AS dbid, x'01' AS sid, 0 AS mode, "
                                "0 AS status, 0 AS status2, " +
                                created + " AS crdate, " + created +
                                " AS reserved, 0 AS category, " + level +
                                " AS cmptlevel, NULL AS filename, 852 AS version");
  return v;
}

}  // namespace tsql::detail
