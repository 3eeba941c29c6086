#pragma once
// The errors the update host raises for conditions of its own. Update modules pass over some
// of them in their structural steps (a change that is already there), so each number stands
// for exactly one kind of condition:
//
//   50500  gCreateTable: the table exists already
//   50501  a table named in the call does not exist
//   50502  a column named in the call does not exist (or the table has no single key column)
//   50503  gAddColumns: a column of the list exists already (none of the list is added)
//   50504  gCreateIndex: the index exists already (for a primary index: the table has one)
//   50505  a definition that cannot be made: an empty or invalid name, an unknown data-type
//          code, attribute, index or relation type, an empty column list
//   50506  gCreateRelation: the master column is neither the primary key nor unique
//   50016  gCreateRelation: the relation exists already; gDropRelation: there is none
//   50006  UpdatePublics.gInsertRecord: a row with the same key exists already
//   50507  UpdatePublics.glGetRegisterId: no such register
//   50508  UpdatePublics: called before gSetDatabase, or after gFinish
//   -2147217908  gExecute: the command text is empty
#include <cstdint>
#include <string>

#include "com/error.h"

namespace updatehost::hosterr {

inline constexpr int32_t TableExists = 50500;
inline constexpr int32_t TableMissing = 50501;
inline constexpr int32_t ColumnMissing = 50502;
inline constexpr int32_t ColumnExists = 50503;
inline constexpr int32_t IndexExists = 50504;
inline constexpr int32_t BadDefinition = 50505;
inline constexpr int32_t MasterNotKey = 50506;
inline constexpr int32_t RelationState = 50016;
inline constexpr int32_t RowExists = 50006;
inline constexpr int32_t RegisterMissing = 50507;
inline constexpr int32_t NoDatabase = 50508;

// Raises `number` with the source "updatehost.<object>.<operation>".
[[noreturn]] void raise(int32_t number, const std::string& object, const std::string& operation,
                        const std::string& description);

// Runs `f`. An error of the database (or of a deeper host operation) gets the operation it
// surfaced in as its next source line, "updatehost.<object>.<operation>"; the host's own errors
// name it already.
template <class F>
auto withContext(const char* object, const char* operation, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (com::Error& e) {
    if (e.source().rfind("updatehost.", 0) != 0)
      e.setSource(e.source() + "\r\nupdatehost." + object + "." + operation);
    throw;
  }
}

}  // namespace updatehost::hosterr
