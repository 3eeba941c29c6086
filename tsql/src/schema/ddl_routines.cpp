// CREATE, ALTER and DROP of procedures and functions: their definitions are stored in the
// layer's object table (catalog.h), always as CREATE, and parsed again when they run.
#include "schema/catalog.h"
#include "schema/ddl.h"
#include "support/ascii_case.h"

namespace tsql::detail {

void createRoutine(Database::Impl& db, const Statement& s) {
  std::string name = s.table.last();
  std::string type = s.kind == StmtKind::CreateFunction ? "FN" : "P";
  std::string existingType, existing;
  bool present = findRoutine(db, name, existingType, existing);
  if (present && !s.isAlter && !s.orAlter)
    throwSql(2714, "There is already an object named '" + name + "' in the database.");
  if (!present && s.isAlter) throwSql(208, "Invalid object name '" + name + "'.");
  if (!present && tableExists(db, name))
    throwSql(2714, "There is already an object named '" + name + "' in the database.");
  // ALTER keeps the definition's own words; what is stored always reads as CREATE
  std::string def = s.definitionText;
  if (s.isAlter || s.orAlter) {
    std::string upper = toUpperAscii(def);
    size_t pos = upper.find(s.kind == StmtKind::CreateFunction ? "FUNCTION" : "PROC");
    if (pos != std::string::npos) def = "CREATE " + def.substr(pos);
  }
  storeRoutine(db, name, type, def);
}

void dropRoutines(Database::Impl& db, const Statement& s) {
  for (const auto& n : s.names) {
    std::string type, def;
    std::string name = n.last();
    bool present = findRoutine(db, name, type, def);
    bool wantFunction = s.kind == StmtKind::DropFunction;
    if (!present || (wantFunction != (type == "FN")) || type == "V") {
      if (s.ifExists) continue;
      throwSql(3701, std::string("Cannot drop the ") + (wantFunction ? "function" : "procedure") +
                         " '" + name +
                         "', because it does not exist or you do not have permission.");
    }
    dropRoutine(db, name);
  }
}

}  // namespace tsql::detail
