// Compile-time name resolution of a batch, as SQL Server does it before the batch runs: every
// query and DML statement that names only tables which exist when the batch starts is resolved
// against them, and a column they do not have raises 207 before any statement of the batch has
// run (`ALTER TABLE x ADD c INT; UPDATE x SET c = 1` fails whole). A statement that names a
// table which does not exist yet is resolved when it runs (SQL Server's deferred name
// resolution), so a table created in the batch can be used after it. Schema changes are what
// make the two moments differ; a batch without one is resolved statement by statement as it runs.
#include "run/interpreter.h"
#include "support/errors.h"

namespace tsql::detail {

namespace {

// Every variable is taken as declared: what is checked here are the names of tables and columns.
class AnyVariable : public VariableTypes {
 public:
  bool typeOf(const std::string&, VType& type) const override {
    type = VType::Unknown;
    return true;
  }
};

bool changesSchema(const Statement& s);

bool anyChangesSchema(const std::vector<StmtPtr>& list) {
  for (const auto& s : list)
    if (s && changesSchema(*s)) return true;
  return false;
}

bool changesSchema(const Statement& s) {
  switch (s.kind) {
    case StmtKind::CreateTable:
    case StmtKind::DropTable:
    case StmtKind::AlterTable:
    case StmtKind::CreateView:
    case StmtKind::DropView:
    case StmtKind::Exec:
    case StmtKind::ExecSql:
      return true;
    case StmtKind::Select:
      return s.query && !s.query->cores.empty() && !s.query->cores[0].into.empty();
    default:
      return (s.thenStmt && changesSchema(*s.thenStmt)) ||
             (s.elseStmt && changesSchema(*s.elseStmt)) || anyChangesSchema(s.body) ||
             anyChangesSchema(s.catchBody);
  }
}

// the column SQLite names in "no such column: [table.]column"
std::string missingColumn(const SqlError& e) {
  static constexpr std::string_view prefix = "no such column: ";
  if (e.number != 207) return {};
  std::string name = e.native.rfind(prefix, 0) == 0 ? e.native.substr(prefix.size()) : "";
  if (name.empty()) return e.message;  // the layer's own 207 already names the column
  size_t dot = name.rfind('.');
  return "Invalid column name '" + (dot == std::string::npos ? name : name.substr(dot + 1)) + "'.";
}

class BatchResolver {
 public:
  explicit BatchResolver(Database::Impl& db) : db_(db) {}

  void resolve(const Statement& s) {
    switch (s.kind) {
      case StmtKind::CreateProcedure:
      case StmtKind::CreateFunction:
      case StmtKind::CreateTrigger:
      case StmtKind::CreateView:
        return;  // a body of its own, resolved when it is created or run
      case StmtKind::Select:
        if (!s.query || s.query->cores.empty() || !s.query->cores[0].into.empty()) return;
        [[fallthrough]];
      case StmtKind::Insert:
      case StmtKind::Update:
      case StmtKind::Delete:
        if (s.output || s.execSource || s.cursor) return;  // run through their own statements
        check(s, [&](Printer& p) { return p.statement(s); });
        return;
      case StmtKind::If:
      case StmtKind::While:
        if (s.expr) check(s, [&](Printer& p) { return "SELECT " + p.expr(*s.expr).sql; });
        break;
      default:
        break;
    }
    if (s.thenStmt) resolve(*s.thenStmt);
    if (s.elseStmt) resolve(*s.elseStmt);
    for (const auto& b : s.body)
      if (b) resolve(*b);
    for (const auto& c : s.catchBody)
      if (c) resolve(*c);
  }

 private:
  // prints and prepares one statement; only a missing column of an existing table is an error
  template <class Print>
  void check(const Statement& s, Print&& print) {
    try {
      Printer printer(*db_.schema, &variables_, db_.dateOrder_);
      std::string sql = print(printer);
      PreparedStatement ps = db_.prepare(sql, "");
    } catch (const SqlError& e) {
      std::string message = missingColumn(e);
      if (message.empty()) return;  // a missing table defers the statement; the rest waits too
      SqlError compile(207, message);
      compile.statement = s.sourceText;
      compile.line = s.line;
      throw compile;
    }
  }

  Database::Impl& db_;
  AnyVariable variables_;
};

}  // namespace

void resolveBatchNames(Database::Impl& db, const std::vector<StmtPtr>& batch) {
  if (!anyChangesSchema(batch)) return;
  BatchResolver resolver(db);
  for (const auto& s : batch)
    if (s) resolver.resolve(*s);
}

}  // namespace tsql::detail
