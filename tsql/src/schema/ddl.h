#pragma once
// Schema statements: CREATE/DROP TABLE, INDEX and VIEW, TRUNCATE, ALTER TABLE (ddl_alter.cpp
// with the table rebuild of ddl_rebuild.cpp), procedures and functions (ddl_routines.cpp).
#include <string>

#include "run/session.h"
#include "schema/table_model.h"
#include "syntax/ast.h"

namespace tsql::detail {

class Interpreter;
struct Frame;

// A savepoint that rolls back what was done since it was set, unless it is released.
class Savepoint {
 public:
  Savepoint(Database::Impl& db, std::string name);
  ~Savepoint();
  void release();

 private:
  Database::Impl& db_;
  std::string name_;
  bool open_ = true;
};

bool tableExists(Database::Impl& db, const std::string& name);
// true when a foreign key of another table points at `table`
bool referencedByOthers(Database::Impl& db, const std::string& table);
TableModel loadTable(Database::Impl& db, const std::string& name);  // 208 when it does not exist
bool usesColumn(const std::vector<std::string>& columns,
                const std::string& column);  // names compare case-insensitively

void createTable(Database::Impl& db, const Statement& s);
void dropTables(Database::Impl& db, const Statement& s);
void createIndex(Database::Impl& db, const Statement& s);
void dropIndexes(Database::Impl& db, const Statement& s);
void truncateTable(Database::Impl& db, const Statement& s);
void createView(Database::Impl& db, const Statement& s);
void dropViews(Database::Impl& db, const Statement& s);
void alterTable(Database::Impl& db, const Statement& s);
void createRoutine(Database::Impl& db, const Statement& s);  // CREATE or ALTER PROCEDURE/FUNCTION
void dropRoutines(Database::Impl& db, const Statement& s);
// schemas.cpp: CREATE/DROP SCHEMA; 2760 when `object` names a schema that does not exist
void createSchema(Database::Impl& db, const Statement& s);
void dropSchemas(Database::Impl& db, const Statement& s);
void requireSchemaOf(Database::Impl& db, const Name& object);

// Replaces a table by `target` with its rows, keeping indexes and triggers; the columns of
// `copyFrom` (new column -> expression over the old row, empty = the column's default) say how
// each new column is filled. Runs inside a savepoint: on failure nothing has changed.
struct RebuildCopy {
  std::string column;
  std::string expression;  // SQLite expression over the old table's columns
};
// `newChecks` are the checks the change adds WITH CHECK: the rows must satisfy them (the checks
// the table had already are not tested again).
void rebuildTable(Database::Impl& db, const TableModel& target,
                  const std::vector<RebuildCopy>& copy, bool checkForeignKeys,
                  const std::vector<CheckModel>& newChecks = {});

}  // namespace tsql::detail

namespace tsql::detail {
// Replaces the stored definition in place. Rows that read a default the change replaces (rows
// older than their column) are written again first, so that they keep their values; afterwards
// the rows are checked against added foreign keys and check expressions. For changes that keep
// the columns in their order and the rowid as it is.
void replaceDefinition(Database::Impl& db, const TableModel& target, bool checkKeys,
                       const std::vector<CheckModel>& newChecks);
void checkForeignKeys(Database::Impl& db, const TableModel& table);
}  // namespace tsql::detail
