// MERGE. The source rows are copied into a temporary table first; then every decision is taken
// on the rows as they are before the statement (which clause each matched pair, each source row
// without a target row and each target row without a source row meets, the first clause whose
// condition holds), and a target row matched by two source rows ends the statement with 8672;
// only then the clauses' UPDATE, DELETE and INSERT run, each on the rows that chose it. It all
// runs in a savepoint: a failure leaves the target as it was.
#include <map>

#include "run/interpreter.h"
#include "schema/ddl.h"
#include "schema/table_model.h"
#include "support/ascii_case.h"
#include "support/errors.h"

namespace tsql::detail {

namespace {

const char* kSource = "temp.\"tsql_merge_source\"";
const char* kPlan = "temp.\"tsql_merge_plan\"";

std::string declOf(VType t) {
  switch (t) {
    case VType::Date:
      return "DATETEXT";
    case VType::Int:
      return "INT";
    case VType::Bit:
      return "BIT";
    case VType::Real:
      return "FLOAT";
    case VType::Decimal:
      return "DECIMAL(38,10)";
    case VType::Text:
      return "NVARCHAR_MAX";
    case VType::Binary:
      return "VARBINARY_MAX";
    default:
      return {};
  }
}

// The temporary tables of one MERGE, dropped on every path.
struct MergeTables {
  explicit MergeTables(Database::Impl& db) : db_(db) { drop(); }
  ~MergeTables() {
    try {
      drop();
    } catch (...) {
      // dropped again by the next MERGE
    }
  }
  void drop() {
    db_.exec(std::string("DROP TABLE IF EXISTS ") + kSource + "; DROP TABLE IF EXISTS " + kPlan);
    db_.invalidateSchema();
  }
  Database::Impl& db_;
};

}  // namespace

void Interpreter::runMerge(const Statement& s, Frame& frame, std::vector<ResultSet>* results) {
  const MergeSpec& m = *s.merge;
  Printer::requireTableVariable(m.target->name, *db_.schema);
  std::string quoted = Printer::mappedName(m.target->name);
  const TableInfo* target = db_.schema->table(quoted.substr(1, quoted.size() - 2));
  if (!target) throwSql(208, "Invalid object name '" + m.target->name.last() + "'.");
  if (target->isView)
    throwSql(4405, "View or function '" + m.target->name.last() + "' is not updatable.");
  std::string sourceAlias = m.source->alias;
  if (sourceAlias.empty() && m.source->kind == TableRef::Kind::Named)
    sourceAlias = m.source->name.last();
  if (sourceAlias.empty()) throwSql(102, "The source of MERGE needs an alias.");
  std::string targetAlias = m.target->alias.empty() ? m.target->name.last() : m.target->alias;
  const std::string T = Printer::quote(targetAlias), S = Printer::quote(sourceAlias);
  const std::string targetSql = quoted + " AS " + T;

  std::vector<std::vector<Value>> returned;  // the RETURNING rows of the last change run
  auto run = [&](Printer& p, const std::string& sql) {
    PreparedStatement ps = db_.prepare(sql, s.sourceText);
    bind(ps.get(), p.parameters(), frame);
    returned.clear();
    int rc;
    while ((rc = sqlite3_step(ps.get())) == SQLITE_ROW) {
      std::vector<Value> row;
      for (int i = 0; i < sqlite3_column_count(ps.get()); ++i)
        row.push_back(columnValue(ps.get(), i));
      returned.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
      int ext = sqlite3_extended_errcode(db_.db);
      SqlError e = sqliteError(db_.db, rc, s.sourceText);
      if (ext == SQLITE_CONSTRAINT_FOREIGNKEY) nameForeignKeyConflict(db_.db, s, e);
      throw e;
    }
    return static_cast<int64_t>(sqlite3_changes64(db_.db));
  };

  Savepoint sp(db_, "tsql_merge");
  MergeTables tables(db_);

  // the source rows, in a table of their own
  {
    Printer p(*db_.schema, &frame, db_.dateOrder_);
    std::vector<std::string> names, decls;
    std::string fill;
    if (m.source->kind == TableRef::Kind::Values) {
      names = m.source->columnAliases;
      std::vector<VType> types(names.size(), VType::Unknown);
      for (size_t r = 0; r < m.rows.size(); ++r) {
        if (m.rows[r].size() != names.size())
          throwSql(8158, "'" + sourceAlias +
                             "' has more columns than were specified in the column list.");
        fill += r ? ", (" : "VALUES (";
        for (size_t i = 0; i < names.size(); ++i) {
          Printed v = p.expr(*m.rows[r][i]);
          if (types[i] == VType::Unknown || types[i] == VType::Null) types[i] = v.type;
          fill += (i ? ", " : "") + v.sql;
        }
        fill += ")";
      }
      for (VType t : types) decls.push_back(declOf(t));
    } else if (m.source->kind == TableRef::Kind::Named) {
      std::string q = Printer::mappedName(m.source->name);
      Printer::requireTableVariable(m.source->name, *db_.schema);
      const TableInfo* info = db_.schema->table(q.substr(1, q.size() - 2));
      if (!info) throwSql(208, "Invalid object name '" + m.source->name.last() + "'.");
      for (const auto& c : info->columns) {
        names.push_back(c.name);
        decls.push_back(c.declType == "INTEGER" ? "INT" : c.declType);
      }
      fill = "SELECT * FROM " + q;
    } else {
      fill = p.query(*m.source->query);
      PreparedStatement probe = db_.prepare(fill, s.sourceText);
      std::vector<Column> cols = columnsOf(probe.get());
      for (size_t i = 0; i < cols.size(); ++i) {
        names.push_back(i < m.source->columnAliases.size() ? m.source->columnAliases[i]
                                                           : cols[i].name);
        decls.push_back(i < p.resultTypes().size() ? declOf(p.resultTypes()[i]) : std::string());
      }
    }
    std::string create = std::string("CREATE TABLE ") + kSource + " (";
    for (size_t i = 0; i < names.size(); ++i) {
      create +=
          (i ? ", " : "") + Printer::quote(names[i]) + (decls[i].empty() ? "" : " " + decls[i]);
      if (isTextDeclType(decls[i]) && toUpperAscii(decls[i]) != "UNIQUEIDENTIFIER")
        create += " COLLATE tsql_ci";
    }
    db_.exec(create + ")");
    db_.exec(std::string("CREATE TABLE ") + kPlan + " (tid INTEGER, sid INTEGER, clause INTEGER)");
    db_.invalidateSchema();
    run(p, std::string("INSERT INTO ") + kSource + " " + fill);
  }
  target =
      db_.schema->table(quoted.substr(1, quoted.size() - 2));  // read again: the cache was dropped
  TableRef src;
  src.name.parts = {"tsql_merge_source"};
  src.alias = sourceAlias;
  TableRef tgt;
  tgt.name = m.target->name;
  tgt.alias = targetAlias;
  const std::vector<const TableRef*> both = {&tgt, &src};

  // which clause each row meets, decided on the rows as they are now
  bool anyMatched = false;
  for (auto when : {MergeClause::When::Matched, MergeClause::When::NotMatchedByTarget,
                    MergeClause::When::NotMatchedBySource}) {
    Printer p(*db_.schema, &frame, db_.dateOrder_);
    std::string cases;
    for (size_t k = 0; k < m.clauses.size(); ++k) {
      if (m.clauses[k].when != when) continue;
      std::string cond =
          m.clauses[k].condition ? p.exprOver(*m.clauses[k].condition, both).sql : "1";
      cases += " WHEN " + cond + " THEN " + std::to_string(k + 1);
    }
    if (cases.empty()) continue;
    cases = "CASE" + cases + " ELSE 0 END";
    std::string on = p.exprOver(*m.on, both).sql;
    std::string sql = std::string("INSERT INTO ") + kPlan + " ";
    if (when == MergeClause::When::Matched) {
      anyMatched = true;
      sql += "SELECT " + T + ".rowid, " + S + ".rowid, " + cases + " FROM " + targetSql + " JOIN " +
             kSource + " AS " + S + " ON " + on;
    } else if (when == MergeClause::When::NotMatchedByTarget) {
      sql += "SELECT NULL, " + S + ".rowid, " + cases + " FROM " + kSource + " AS " + S +
             " WHERE NOT EXISTS (SELECT 1 FROM " + targetSql + " WHERE " + on + ")";
    } else {
      sql += "SELECT " + T + ".rowid, NULL, " + cases + " FROM " + targetSql +
             " WHERE NOT EXISTS (SELECT 1 FROM " + kSource + " AS " + S + " WHERE " + on + ")";
    }
    run(p, sql);
  }
  if (anyMatched) {
    PreparedStatement twice = db_.prepare(std::string("SELECT 1 FROM ") + kPlan +
                                              " WHERE tid IS NOT NULL AND sid IS NOT NULL AND "
                                              "clause > 0 GROUP BY tid HAVING count(*) > 1",
                                          s.sourceText);
    if (sqlite3_step(twice.get()) == SQLITE_ROW)
      throwSql(8672,
               "The MERGE statement attempted to UPDATE or DELETE the same row more than once. "
               "This happens when a target row "
               "matches more than one source row. A MERGE statement cannot UPDATE/DELETE the same "
               "row of the target table "
               "multiple times. Refine the ON clause to ensure a target row matches at most one "
               "source row, or use the GROUP BY "
               "clause to group the source rows.");
  }

  // for OUTPUT: the source rows, and what each change returns
  std::map<int64_t, std::vector<Value>> sourceRows;
  std::string returning;
  std::vector<ChangedRow> changedRows;
  if (s.output) {
    PreparedStatement all =
        db_.prepare(std::string("SELECT rowid, * FROM ") + kSource, s.sourceText);
    while (sqlite3_step(all.get()) == SQLITE_ROW) {
      std::vector<Value> row;
      for (int i = 1; i < sqlite3_column_count(all.get()); ++i)
        row.push_back(columnValue(all.get(), i));
      sourceRows[sqlite3_column_int64(all.get(), 0)] = std::move(row);
    }
    returning = " RETURNING rowid";
    for (const auto& col : target->columns) returning += ", " + Printer::quote(col.name);
  }
  // the rows a clause changed, with their source rows (the plan's order is the order of the
  // changes)
  auto collect = [&](size_t k, const char* action,
                     const std::vector<std::vector<Value>>* replaced) {
    if (!s.output) return;
    std::vector<std::pair<int64_t, int64_t>> chosen;
    PreparedStatement ps =
        db_.prepare(std::string("SELECT tid, sid FROM ") + kPlan +
                        " WHERE clause = " + std::to_string(k + 1) + " ORDER BY rowid",
                    s.sourceText);
    while (sqlite3_step(ps.get()) == SQLITE_ROW)
      chosen.emplace_back(sqlite3_column_int64(ps.get(), 0), sqlite3_column_int64(ps.get(), 1));
    std::map<int64_t, int64_t> sourceOf(chosen.begin(), chosen.end());
    bool insert = std::string(action) == "INSERT";
    for (size_t r = 0; r < returned.size(); ++r) {
      ChangedRow row;
      row.action = action;
      std::vector<Value> values(returned[r].begin() + 1, returned[r].end());
      int64_t sid =
          insert ? (r < chosen.size() ? chosen[r].second : 0) : sourceOf[returned[r][0].i];
      (std::string(action) == "DELETE" ? row.deleted : row.inserted) = std::move(values);
      if (replaced && r < replaced->size()) row.deleted = (*replaced)[r];
      auto it = sourceRows.find(sid);
      if (it != sourceRows.end()) row.source = it->second;
      changedRows.push_back(std::move(row));
    }
  };

  // the changes, clause by clause
  int64_t total = 0;
  for (size_t k = 0; k < m.clauses.size(); ++k) {
    const MergeClause& c = m.clauses[k];
    std::string chosen = std::string(" FROM ") + kPlan + " AS tsql_p";
    std::string mine = " WHERE tsql_p.clause = " + std::to_string(k + 1);
    Printer p(*db_.schema, &frame, db_.dateOrder_);
    if (c.action == MergeClause::Action::Delete) {
      total += run(p, "DELETE FROM " + quoted + " WHERE rowid IN (SELECT tid" + chosen + mine +
                          ")" + returning);
      collect(k, "DELETE", nullptr);
      continue;
    }
    if (c.action == MergeClause::Action::Update) {
      std::string select = "SELECT tsql_p.tid AS tsql_rid", sets;
      for (size_t i = 0; i < c.sets.size(); ++i) {
        const Assignment& a = c.sets[i];
        if (!a.variable.empty()) throwSql(102, "Assigning variables in MERGE is not supported.");
        const ColumnInfo* col = target->find(a.column.last());
        if (!col) throwSql(207, "Invalid column name '" + a.column.last() + "'.");
        std::string name = Printer::quote("tsql_v" + std::to_string(i));
        select += ", " + p.convertForColumn(p.assignedOver(a, both), *col) + " AS " + name;
        sets += (i ? ", " : "") + Printer::quote(col->name) + " = tsql_src." + name;
      }
      select += chosen + " JOIN " + targetSql + " ON " + T + ".rowid = tsql_p.tid LEFT JOIN " +
                kSource + " AS " + S + " ON " + S + ".rowid = tsql_p.sid" + mine;
      std::unique_ptr<ReplacedRows> before;
      if (s.output) before = std::make_unique<ReplacedRows>(db_, *target);
      total +=
          run(p, "UPDATE " + quoted + " SET " + sets + " FROM (" + select + ") AS tsql_src WHERE " +
                     quoted + ".rowid = tsql_src.tsql_rid" + returning);
      if (before) {
        auto replaced = before->rows();
        before.reset();
        collect(k, "UPDATE", &replaced);
      }
      continue;
    }
    // INSERT: the columns named, or every column but the identity and the row version
    std::vector<const ColumnInfo*> columns;
    if (c.columns.empty()) {
      for (const auto& col : target->columns)
        if (!col.identity && !col.rowversion) columns.push_back(&col);
    } else {
      for (const auto& n : c.columns) {
        const ColumnInfo* col = target->find(n);
        if (!col) throwSql(207, "Invalid column name '" + n + "'.");
        columns.push_back(col);
      }
    }
    if (c.defaultValues) {
      if (s.output) throwSql(102, "OUTPUT of MERGE with INSERT DEFAULT VALUES is not supported.");
      PreparedStatement count = db_.prepare("SELECT count(*)" + chosen + mine, s.sourceText);
      sqlite3_step(count.get());
      for (int64_t n = sqlite3_column_int64(count.get(), 0); n > 0; --n)
        total += run(p, "INSERT INTO " + quoted + " DEFAULT VALUES");
      continue;
    }
    if (c.values.size() != columns.size())
      throwSql(c.values.size() > columns.size() ? 109 : 110,
               c.values.size() > columns.size()
                   ? "There are more columns in the INSERT statement than values specified in the "
                     "VALUES clause. The number of values in the VALUES clause must match the "
                     "number of columns specified in the INSERT statement."
                   : "There are fewer columns in the INSERT statement than values specified in the "
                     "VALUES clause. The number of values in the VALUES clause must match the "
                     "number of columns specified in the INSERT statement.");
    std::string cols, values;
    const std::vector<const TableRef*> source = {&src};
    for (size_t i = 0; i < columns.size(); ++i) {
      cols += (i ? ", " : "") + Printer::quote(columns[i]->name);
      values += (i ? ", " : "") + p.convertForColumn(p.exprOver(*c.values[i], source), *columns[i]);
    }
    total += run(p, "INSERT INTO " + quoted + " (" + cols + ") SELECT " + values + chosen +
                        " JOIN " + kSource + " AS " + S + " ON " + S + ".rowid = tsql_p.sid" +
                        mine + " ORDER BY tsql_p.rowid" + returning);
    collect(k, "INSERT", nullptr);
  }
  if (s.output) {
    OutputSource source;
    source.table = db_.schema->table("tsql_merge_source");
    source.alias = sourceAlias;
    emitOutput(s, *target, source, changedRows, frame, results);
  }
  db_.rowCount = total;
  db_.lastChanges = total;
  sp.release();
}

}  // namespace tsql::detail
