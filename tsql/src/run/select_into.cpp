// SELECT ... INTO t: a new table with the columns of the query's result (their declared types,
// else the types the printer inferred), filled by the query in one savepoint.
#include "run/interpreter.h"
#include "schema/catalog.h"
#include "schema/ddl.h"
#include "support/ascii_case.h"

namespace tsql::detail {

void Interpreter::runSelectInto(const Statement& s, Frame& frame) {
  const Name& target = s.query->cores[0].into;
  std::string name = target.last();
  if (tableExists(db_, name))
    throwSql(2714, "There is already an object named '" + name + "' in the database.");
  requireSchemaOf(db_, target);
  // print the query without its INTO
  Printer printer(*db_.schema, &frame, db_.dateOrder_);
  std::string sql = printer.query(*s.query);
  std::vector<VType> types = printer.resultTypes();
  PreparedStatement ps = db_.prepare(sql, s.sourceText);
  std::vector<Column> cols = columnsOf(ps.get());
  for (const auto& c : cols)
    if (c.name.empty())
      throwSql(1038,
               "An object or column name is missing or empty. For SELECT INTO statements, verify "
               "each column has a "
               "name. For other statements, look for empty alias names. Aliases defined as \"\" or "
               "[] are not "
               "allowed. Change the alias to a valid name.");
  bool temp = !name.empty() && name[0] == '#';
  std::string create =
      std::string(temp ? "CREATE TEMP TABLE " : "CREATE TABLE ") + Printer::quote(name) + " (";
  for (size_t i = 0; i < cols.size(); ++i) {
    std::string decl = cols[i].declType;
    VType t = i < types.size() ? types[i] : VType::Unknown;
    if (decl.empty()) {
      switch (t) {
        case VType::Date:
          decl = "DATETEXT";
          break;
        case VType::Int:
          decl = "INT";
          break;
        case VType::Bit:
          decl = "BIT";
          break;
        case VType::Real:
          decl = "FLOAT";
          break;
        case VType::Decimal:
          decl = "DECIMAL(38,10)";
          break;
        case VType::Text:
          decl = "NVARCHAR_MAX";
          break;
        case VType::Binary:
          decl = "VARBINARY_MAX";
          break;
        default:
          break;
      }
    }
    if (decl == "INTEGER") decl = "INT";  // an identity is copied as a plain number
    create += (i ? ", " : "") + Printer::quote(cols[i].name) + (decl.empty() ? "" : " " + decl);
    if (isTextDeclType(decl) && toUpperAscii(decl) != "UNIQUEIDENTIFIER")
      create += " COLLATE tsql_ci";
  }
  create += ")";
  Savepoint sp(db_, "tsql_select_into");
  db_.exec(create);
  db_.invalidateSchema();
  Printer again(*db_.schema, &frame, db_.dateOrder_);
  std::string insert = "INSERT INTO " + Printer::quote(name) + " " + again.query(*s.query);
  PreparedStatement ins = db_.prepare(insert, s.sourceText);
  bind(ins.get(), again.parameters(), frame);
  int rc = sqlite3_step(ins.get());
  if (rc != SQLITE_DONE) throw sqliteError(db_.db, rc, s.sourceText);
  db_.rowCount = sqlite3_changes64(db_.db);
  if (!temp) syncTableObjects(db_, name);
  sp.release();
  db_.invalidateSchema();
}

}  // namespace tsql::detail
