// SET IDENTITY_INSERT: an explicit value for an identity column is accepted only while the
// session has switched it on for that table (544 otherwise), for one table at a time (8107).
#include "run/interpreter.h"
#include "support/ascii_case.h"
#include "support/errors.h"

namespace tsql::detail {

namespace {

const TableInfo* tableOf(SchemaCache& schema, const Name& n) {
  std::string q = Printer::mappedName(n);
  return schema.table(q.substr(1, q.size() - 2));
}

bool hasIdentity(const TableInfo& t) {
  for (const auto& c : t.columns)
    if (c.identity) return true;
  return false;
}

}  // namespace

void Interpreter::setIdentityInsert(const Statement& s) {
  const TableInfo* t = tableOf(*db_.schema, s.table);
  if (!t)
    throwSql(1088, "Cannot find the object \"" + s.table.last() +
                       "\" because it does not exist or you do not have permissions.");
  if (!hasIdentity(*t))
    throwSql(8106, "Table '" + s.table.last() +
                       "' does not have the identity property. Cannot perform SET operation.");
  std::string name = toLowerAscii(s.table.last());
  if (iequals(s.optionValue, "ON")) {
    if (!db_.identityInsert.empty() && db_.identityInsert != name)
      throwSql(8107, "IDENTITY_INSERT is already ON for table '" + db_.identityInsert +
                         "'. Cannot perform SET operation for table '" + s.table.last() + "'.");
    db_.identityInsert = name;
  } else if (db_.identityInsert == name) {
    db_.identityInsert.clear();
  }
}

void Interpreter::checkIdentityInsert(const Statement& s) {
  if (s.columns.empty()) return;  // the identity is left out then
  const TableInfo* t = tableOf(*db_.schema, s.table);
  if (!t) return;  // the printer reports the missing table
  for (const auto& name : s.columns) {
    const ColumnInfo* c = t->find(name);
    if (c && c->identity && db_.identityInsert != toLowerAscii(s.table.last()))
      throwSql(544, "Cannot insert explicit value for identity column in table '" + s.table.last() +
                        "' when IDENTITY_INSERT is set to OFF.");
  }
}

}  // namespace tsql::detail
