// DBCC CHECKIDENT: checks that a table has an identity column and, with RESEED, sets the value
// its next row counts on from (the given value, else the largest one in the table).
#include "run/interpreter.h"
#include "schema/catalog.h"

namespace tsql::detail {

void Interpreter::runCheckIdent(const Statement& s, Frame& frame) {
  Value name = evaluate(*s.expr, frame);
  std::string table = objectNamePart(name.isNull() ? std::string() : numberText(name));
  const TableInfo* info = db_.schema->table(table);
  if (!info)
    throwSql(2501, "Cannot find a table or object with the name \"" + table +
                       "\". Check the system catalog.");
  const ColumnInfo* identity = nullptr;
  for (const auto& c : info->columns)
    if (c.identity) identity = &c;
  if (!identity) throwSql(7997, "'" + table + "' does not contain an identity column.");
  if (s.option != "RESEED") return;  // a check alone changes nothing
  std::string schema = info->temp ? "temp" : "main";
  std::string value = s.args.empty()
                          ? "(SELECT ifnull(max(" + Printer::quote(identity->name) + "), 0) FROM " +
                                schema + "." + Printer::quote(info->name) + ")"
                          : std::to_string(evaluate(*s.args[0], frame).i);
  db_.exec("DELETE FROM " + schema +
           ".sqlite_sequence WHERE name = " + Printer::stringLiteral(info->name) +
           "; INSERT INTO " + schema + ".sqlite_sequence (name, seq) VALUES (" +
           Printer::stringLiteral(info->name) + ", " + value + ")");
}

}  // namespace tsql::detail
