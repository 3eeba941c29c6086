#pragma once
// SQL Server's catalogue on SQLite: the layer's object table (tsql_objects) with an id for
// every table, procedure, function, view and named constraint; the views sys.tables,
// sys.objects, sysobjects, syscolumns, ... as temporary views of each connection; and
// OBJECT_ID, COL_LENGTH and the other catalogue functions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/session.h"

namespace tsql::detail {

// Creates the object table when missing and brings it in line with the tables of the database.
void installCatalog(Database::Impl& db);
// Creates the temporary catalogue views of this connection when they are missing (they are
// made when a statement first names one; a rolled-back transaction may take them away again).
void installCatalogueViews(Database::Impl& db);
// The CREATE TEMP VIEW statements of sysindexes, sysindexkeys, sysforeignkeys, sysconstraints,
// syscomments, sysdatabases and sys.index_columns, sys.foreign_key_columns, sys.sql_modules,
// sys.databases (catalog_compat_views.cpp).
std::string compatibilityViewsSql();
// Re-reads one table's constraints into the object table (after CREATE or ALTER TABLE).
void syncTableObjects(Database::Impl& db, const std::string& table);
// A default's or check's SQLite expression in the form SQL Server's catalogue shows:
// `((0))`, `(getdate())`, `([v]>=(0))` (catalog_definitions.cpp).
std::string sqlServerDefinition(const std::string& sqliteExpression);
// Marks checks and foreign keys of `table` (`names`, or "ALL") as not trusted (added WITH
// NOCHECK, switched off) or trusted (switched on WITH CHECK), and as disabled (NOCHECK
// CONSTRAINT) or enabled; what is not given stays.
void setConstraintTrust(Database::Impl& db, const std::string& table,
                        const std::vector<std::string>& names, std::optional<bool> trusted,
                        std::optional<bool> enabled);
// Removes a table (or a view) and its constraints from the object table.
void dropTableObjects(Database::Impl& db, const std::string& table);
// The seed and increment of a table's identity, kept in the definition of its object
// ("IDENTITY(100,1)"; of a temporary table in the session); 1 and 1 when none was kept.
void storeIdentity(Database::Impl& db, const std::string& table, bool temp, int64_t seed,
                   int64_t step);
void identityOf(Database::Impl& db, const std::string& table, bool temp, int64_t& seed,
                int64_t& step);
// Procedures ('P'), functions ('FN') and views ('V') with their CREATE text.
void storeRoutine(Database::Impl& db, const std::string& name, const std::string& type,
                  const std::string& definition);
bool findRoutine(Database::Impl& db, const std::string& name, std::string& type,
                 std::string& definition);
void dropRoutine(Database::Impl& db, const std::string& name);
// The name of the one database the layer holds (DB_NAME(), USE, sys.databases).
inline constexpr const char* kDatabaseName = "main";
// The compatibility level whose behaviour the layer follows (sys.databases).
inline constexpr int kCompatibilityLevel = 130;
// The object table's own name; hidden from the catalogue views.
inline constexpr const char* kObjectTable = "tsql_objects";
// The name the object table knows an object by: "dbo.[Name]", "[dbo].[Name]", "tempdb..#t" ->
// "Name" / "#t"; "Jobs.[Queue]" -> "Jobs.Queue" (see foldSchema)
std::string objectNamePart(std::string_view qualified);

}  // namespace tsql::detail
