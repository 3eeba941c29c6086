// Parts of the layer that are still being written.
#include "catalog.h"
#include "interpreter.h"

namespace tsql::detail {

void installCatalog(Database::Impl&) {}
void registerCatalogFunctions(sqlite3*) {}
void registerUserFunctionBridge(sqlite3*, FunctionHost*) {}
void Interpreter::runExec(const Statement&, Frame&, std::vector<ResultSet>*) { throwSql(2812, "EXEC is not available yet."); }
void Interpreter::runSelectInto(const Statement&, Frame&) { throwSql(102, "SELECT INTO is not available yet."); }
void Interpreter::runDdl(const Statement&, Frame&) { throwSql(102, "DDL is not available yet."); }

}  // namespace tsql::detail

namespace tsql {
Value Database::Impl::callUserFunction(const std::string& name, const std::vector<Value>&) {
  detail::throwSql(4121, "Cannot find either column \"dbo\" or the user-defined function \"dbo." + name + "\".");
}
}  // namespace tsql
