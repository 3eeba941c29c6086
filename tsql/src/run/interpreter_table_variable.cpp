// Table variables: DECLARE @t TABLE (...) makes a temporary table named @t, with the columns,
// keys, identity and defaults of a CREATE TABLE; statements name it as they name any table. It
// is dropped when the batch or procedure that declared it ends. A temporary table takes part in
// transactions, so a ROLLBACK also takes back the rows written into it (SQL Server keeps them).
#include <algorithm>

#include "run/interpreter.h"
#include "schema/ddl.h"
#include "support/errors.h"

namespace tsql::detail {

void Printer::requireTableVariable(const Name& n, SchemaCache& schema) {
  if (n.parts.size() != 1 || n.last().empty() || n.last()[0] != '@') return;
  if (!schema.table(n.last()))
    throwSql(1087, "Must declare the table variable \"" + n.last() + "\".");
}

void Interpreter::declareTableVariable(const VariableDecl& d, Frame& frame) {
  const auto& mine = frame.tableVariables;
  if (frame.find(d.name) || std::find(mine.begin(), mine.end(), d.name) != mine.end())
    throwSql(134, "The variable name '" + d.name +
                      "' has already been declared. Variable names must be unique within a query "
                      "batch or stored procedure.");
  if (liveTableVariables_[d.name] > 0)
    throwSql(134, "The table variable '" + d.name +
                      "' is declared by a calling batch or procedure too; table variables of one "
                      "name cannot be nested here, give it another name.");
  // a table left by a frame whose drop a ROLLBACK took back
  if (tableExists(db_, d.name)) {
    db_.exec("DROP TABLE temp." + Printer::quote(d.name));
    db_.invalidateSchema();
  }
  createTable(db_, *d.tableDef);
  frame.tableVariables.push_back(d.name);
  ++liveTableVariables_[d.name];
}

void Interpreter::dropTableVariables(Frame& frame) noexcept {
  if (frame.tableVariables.empty()) return;
  for (const auto& name : frame.tableVariables) {
    --liveTableVariables_[name];
    try {
      db_.exec("DROP TABLE IF EXISTS temp." + Printer::quote(name));
    } catch (...) {
      // left for the next declaration of the name, which drops it first
    }
  }
  frame.tableVariables.clear();
  db_.invalidateSchema();
}

}  // namespace tsql::detail
