// Queries and DML of a batch: printing, binding the variables, stepping, collecting results.
#include "run/interpreter.h"

#include "schema/catalog.h"
#include "schema/row_versions.h"
#include "support/ascii_case.h"

namespace tsql::detail {

bool Frame::typeOf(const std::string& name, VType& type) const {
  auto it = vars.find(name);
  if (it == vars.end()) return false;
  type = it->second.vtype;
  return true;
}

int Frame::textScaleOf(const std::string& name) const {
  auto it = vars.find(name);
  if (it == vars.end() || it->second.vtype != VType::Decimal) return -1;
  const TypeName& t = it->second.type;
  return t.name == "MONEY" || t.name == "SMALLMONEY" ? 2 : t.scale;
}

bool Frame::declaredTypeOf(const std::string& name, TypeName& type) const {
  auto it = vars.find(name);
  if (it == vars.end()) return false;
  type = it->second.type;
  return true;
}

Variable* Frame::find(const std::string& name) {
  auto it = vars.find(name);
  return it == vars.end() ? nullptr : &it->second;
}

void Frame::declare(const std::string& name, const TypeName& type) {
  if (vars.count(name))
    throwSql(134, "The variable name '" + name +
                      "' has already been declared. Variable names must be unique within a query "
                      "batch or stored procedure.");
  Variable v;
  v.type = type;
  v.vtype = vtypeOf(type);
  vars[name] = std::move(v);
}

VType vtypeOf(const TypeName& t) {
  const std::string& n = t.name;
  if (n == "DATETIME" || n == "SMALLDATETIME" || n == "DATE" || n == "DATETIME2" ||
      n == "DATETIMEOFFSET")
    return VType::Date;
  if (n == "INT" || n == "INTEGER" || n == "BIGINT" || n == "SMALLINT" || n == "TINYINT")
    return VType::Int;
  if (n == "BIT") return VType::Bit;
  if (n == "DECIMAL" || n == "NUMERIC" || n == "MONEY" || n == "SMALLMONEY" || n == "DEC")
    return VType::Decimal;
  if (n == "FLOAT" || n == "REAL") return VType::Real;
  if (n == "VARBINARY" || n == "BINARY" || n == "IMAGE" || n == "TIMESTAMP" || n == "ROWVERSION")
    return VType::Binary;
  if (n == "SQL_VARIANT" || n.empty()) return VType::Unknown;
  return VType::Text;
}

std::vector<Column> columnsOf(sqlite3_stmt* st) {
  std::vector<Column> cols;
  int n = sqlite3_column_count(st);
  for (int i = 0; i < n; ++i) {
    Column c;
    if (auto s = sqlite3_column_name(st, i)) c.name = s;
    if (auto s = sqlite3_column_decltype(st, i)) c.declType = s;
    if (auto s = sqlite3_column_table_name(st, i)) c.table = s;
    if (auto s = sqlite3_column_origin_name(st, i)) c.origin = s;
    cols.push_back(std::move(c));
  }
  return cols;
}

Value columnValue(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
      return Value::integer(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
      return Value::real(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
      return Value::str(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                    sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB: {
      const char* p = static_cast<const char*>(sqlite3_column_blob(st, i));
      return Value::blob(std::string(p ? p : "", sqlite3_column_bytes(st, i)));
    }
    default:
      return Value::null();
  }
}

Value Interpreter::parameterValue(const std::string& name, Frame& frame) {
  if (name.rfind("@@", 0) == 0) {
    if (name == "@@rowcount") return Value::integer(db_.rowCount);
    if (name == "@@error") return Value::integer(db_.lastError);
    if (name == "@@identity") return db_.identity ? Value::integer(db_.identity) : Value::null();
    if (name == "@@dbts") return databaseTimestamp(db_);
    if (name == "@@trancount") {
      db_.syncTransactionState();
      return Value::integer(db_.tranCount);
    }
    if (name == "@@fetch_status") return Value::integer(fetchStatus_);
    if (name == "@@cursor_rows") return Value::integer(cursorRows_);
    if (name == "@@spid") return Value::integer(51);
    if (name == "@@nestlevel") return Value::integer(db_.nesting);
    if (name == "@@version")
      return Value::str(std::string("tsql dialect layer on SQLite ") + sqlite3_libversion());
    if (name == "@@servername") return Value::str("localhost");
    if (name == "@@language") return Value::str("Deutsch");
    if (name == "@@datefirst") return Value::integer(7);
    if (name == "@@options") return Value::integer(0);
    throwSql(137, "Must declare the scalar variable \"" + name + "\".");
  }
  if (name.back() == ')') {  // state functions
    const SqlError* e = frame.caught;
    if (name == "error_number()") return e ? Value::integer(e->number) : Value::null();
    if (name == "error_message()") return e ? Value::str(e->message) : Value::null();
    if (name == "error_severity()") return e ? Value::integer(e->severity) : Value::null();
    if (name == "error_state()") return e ? Value::integer(e->state) : Value::null();
    if (name == "error_line()") return e ? Value::integer(e->line) : Value::null();
    if (name == "error_procedure()")
      return e && !e->procedure.empty() ? Value::str(e->procedure) : Value::null();
    if (name == "scope_identity()")
      return db_.identity ? Value::integer(db_.identity) : Value::null();
    if (name == "xact_state()") {
      db_.syncTransactionState();
      return Value::integer(db_.tranCount == 0 ? 0 : db_.doomed ? -1 : 1);
    }
    if (name == "db_name()") return Value::str(kDatabaseName);
    if (name == "db_id()") return Value::integer(5);
    if (name == "host_name()") return Value::str("localhost");
    if (name == "app_name()") return Value::str("tsql");
    if (name == "user_id()" || name == "suser_id()") return Value::integer(1);
    return Value::str("dbo");  // user_name(), suser_sname() ...
  }
  Variable* v = frame.find(name);
  if (!v) throwSql(137, "Must declare the scalar variable \"" + name + "\".");
  return v->value;
}

void Interpreter::bind(sqlite3_stmt* st, const std::vector<std::string>& params, Frame& frame) {
  for (size_t i = 0; i < params.size(); ++i) {
    Value v = parameterValue(params[i], frame);
    int idx = static_cast<int>(i + 1);
    switch (v.kind) {
      case Value::Kind::Null:
        sqlite3_bind_null(st, idx);
        break;
      case Value::Kind::Integer:
        sqlite3_bind_int64(st, idx, v.i);
        break;
      case Value::Kind::Real:
        sqlite3_bind_double(st, idx, v.r);
        break;
      case Value::Kind::Text:
        sqlite3_bind_text(st, idx, v.text.data(), static_cast<int>(v.text.size()),
                          SQLITE_TRANSIENT);
        break;
      case Value::Kind::Blob:
        sqlite3_bind_blob(st, idx, v.text.data(), static_cast<int>(v.text.size()),
                          SQLITE_TRANSIENT);
        break;
    }
  }
}

void Interpreter::runQuery(const Statement& s, Frame& frame, std::vector<ResultSet>* results) {
  if (s.kind == StmtKind::Insert) checkIdentityInsert(s);
  if (s.kind == StmtKind::Insert || s.kind == StmtKind::Update)
    if (const TableInfo* t = db_.schema->table(Printer::dmlTarget(s)))
      refuseRowVersionWrites(*t, s);
  if (s.kind == StmtKind::Select && !s.query->cores[0].into.empty()) {
    runSelectInto(s, frame);
    return;
  }
  const SelectCore* assign = nullptr;
  if (s.kind == StmtKind::Select && !s.query->cores[0].items.empty() &&
      !s.query->cores[0].items[0].assignTo.empty())
    assign = &s.query->cores[0];
  if (assign && assignRowByRow(s, frame)) return;
  CurrentOfBinding currentOf(*this, s, frame);
  if (s.output) {
    runWithOutput(s, frame, results);
    return;
  }
  Printer printer(*db_.schema, &frame, db_.dateOrder_);
  std::string sql = printer.statement(s);
  PreparedStatement ps = db_.prepare(sql, s.sourceText);
  sqlite3_stmt* st = ps.get();
  bind(st, printer.parameters(), frame);

  ResultSet rs;
  bool collect = s.kind == StmtKind::Select && !assign;
  if (collect) rs.columns = columnsOf(st);
  // with a sink, the rows go to it block by block while the statement runs
  const bool streaming = collect && results && db_.sink;
  if (streaming) db_.sink->columns(rs.columns);
  int64_t rows = 0;
  while (true) {
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      ++rows;
      int n = sqlite3_column_count(st);
      if (assign) {
        // SELECT @a = x, @b = y ... reading no variable it assigns: the last row's values stay
        for (int i = 0; i < n && static_cast<size_t>(i) < assign->items.size(); ++i) {
          const SelectItem& item = assign->items[static_cast<size_t>(i)];
          if (item.assignTo.empty())
            throwSql(141,
                     "A SELECT statement that assigns a value to a variable must not be combined "
                     "with data-retrieval operations.");
          Variable* v = frame.find(item.assignTo);
          if (!v) throwSql(137, "Must declare the scalar variable \"" + item.assignTo + "\".");
          v->value = convertTo(columnValue(st, i), v->type, v->vtype);
        }
      } else if (collect) {
        std::vector<Value> row;
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) row.push_back(columnValue(st, i));
        rs.rows.push_back(std::move(row));
        if (streaming && rs.rows.size() == kResultBlockRows) {
          db_.sink->rows(rs.rows);
          rs.rows.clear();
        }
      }
      continue;
    }
    if (rc == SQLITE_DONE) break;
    int ext = sqlite3_extended_errcode(db_.db);
    SqlError e = sqliteError(db_.db, rc, s.sourceText);
    if (ext == SQLITE_CONSTRAINT_FOREIGNKEY) nameForeignKeyConflict(db_.db, s, e);
    if (ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_UNIQUE)
      addDuplicateKeyValue(db_, st, e);
    throw e;
  }
  if (s.kind == StmtKind::Select) {
    db_.rowCount = rows;
  } else {
    db_.rowCount = sqlite3_changes64(db_.db);
    db_.lastChanges = db_.rowCount;
    if (s.kind == StmtKind::Insert && db_.rowCount > 0)
      db_.identity = sqlite3_last_insert_rowid(db_.db);
  }
  db_.lastError = 0;
  if (streaming) {
    if (!rs.rows.empty()) db_.sink->rows(rs.rows);
  } else if (collect && results) {
    results->push_back(std::move(rs));
  }
}

}  // namespace tsql::detail
