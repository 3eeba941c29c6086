// Common table expressions. A plain one is printed as SQLite's own; a recursive one counts its
// levels in a hidden column, so that SQL Server's MAXRECURSION (100 unless the statement says
// otherwise) ends a runaway recursion with error 530 instead of running forever; an UPDATE or
// DELETE through a common table over one base table writes that table's rows by rowid.
#include "support/ascii_case.h"
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

namespace {

bool references(const TableRef& t, const std::string& name);

bool references(const Query& q, const std::string& name) {
  for (const auto& core : q.cores)
    for (const auto& t : core.from)
      if (references(*t, name)) return true;
  return false;
}

bool references(const TableRef& t, const std::string& name) {
  switch (t.kind) {
    case TableRef::Kind::Named:
      return t.name.parts.size() == 1 && iequals(t.name.last(), name);
    case TableRef::Kind::Join:
      return references(*t.left, name) || references(*t.right, name);
    case TableRef::Kind::Subquery:
      return references(*t.query, name);
    default:
      return false;
  }
}

// The alias under which a member of a recursive query reads the query's own rows.
const TableRef* selfReference(const TableRef& t, const std::string& name) {
  if (t.kind == TableRef::Kind::Named && t.name.parts.size() == 1 && iequals(t.name.last(), name))
    return &t;
  if (t.kind != TableRef::Kind::Join) return nullptr;
  if (auto l = selfReference(*t.left, name)) return l;
  return selfReference(*t.right, name);
}

void namedSources(const TableRef& t, std::vector<const TableRef*>& out) {
  if (t.kind == TableRef::Kind::Named) out.push_back(&t);
  if (t.kind == TableRef::Kind::Join) {
    namedSources(*t.left, out);
    namedSources(*t.right, out);
  }
}

const char* kLevel = "\"tsql_level\"";
const char* kRowid = "\"tsql_rid\"";

}  // namespace

const Printer::CommonTableInfo* Printer::findCommonTable(const Name& n) const {
  if (n.parts.size() != 1) return nullptr;
  for (auto it = commonTables_.rbegin(); it != commonTables_.rend(); ++it)
    if (iequals(it->name, n.last())) return &*it;
  return nullptr;
}

std::string Printer::sourceName(const TableRef& t) {
  if (const CommonTableInfo* c = findCommonTable(t.name))
    return c->sqlName + " AS " + quote(t.alias.empty() ? c->name : t.alias);
  return tableName(t.name) + (t.alias.empty() ? "" : " AS " + quote(t.alias));
}

std::vector<std::pair<std::string, VType>> Printer::namedColumns(const CommonTable& t,
                                                                 const SelectCore& core,
                                                                 const std::vector<VType>& types) {
  std::vector<std::string> names;
  for (const auto& item : core.items) {
    if (item.expr->kind == ExprKind::Star) {
      std::vector<const TableRef*> named;
      for (const auto& f : core.from) namedSources(*f, named);
      for (const TableRef* src : named) {
        std::string alias = src->alias.empty() ? src->name.last() : src->alias;
        if (!item.expr->name.empty() && !iequals(alias, item.expr->name.last())) continue;
        if (const CommonTableInfo* c = findCommonTable(src->name)) {
          for (const auto& col : c->columns) names.push_back(col.first);
        } else if (std::string q = tableName(src->name);
                   const TableInfo* info = schema_.table(q.substr(1, q.size() - 2))) {
          for (const auto& col : info->columns) names.push_back(col.name);
        }
      }
      continue;
    }
    std::string name = item.alias;
    if (name.empty() && item.expr->kind == ExprKind::Column) name = item.expr->name.last();
    names.push_back(name);
  }
  if (!t.columns.empty()) {
    if (t.columns.size() < names.size())
      throwSql(8158, "'" + t.name + "' has more columns than were specified in the column list.");
    if (t.columns.size() > names.size())
      throwSql(8159, "'" + t.name + "' has fewer columns than were specified in the column list.");
    names = t.columns;
  }
  std::vector<std::pair<std::string, VType>> out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty())
      throwSql(8155, "No column name was specified for column " + std::to_string(i + 1) + " of '" +
                         t.name + "'.");
    out.emplace_back(names[i], i < types.size() ? types[i] : VType::Unknown);
  }
  return out;
}

std::string Printer::withClause(const WithClause& w, const std::string& dmlTarget) {
  std::string out;
  bool recursive = false;
  for (size_t i = 0; i < w.tables.size(); ++i) {
    const CommonTable& t = w.tables[i];
    for (size_t k = 0; k < i; ++k)
      if (iequals(w.tables[k].name, t.name))
        throwSql(239, "Duplicate common table expression name '" + t.name + "' was specified.");
    bool rec = references(*t.query, t.name);
    recursive = recursive || rec;
    out += (i ? ", " : "") + (rec ? recursiveCommonTable(t, w.maxRecursion)
                                  : commonTable(t, iequals(t.name, dmlTarget)));
  }
  return (recursive ? "WITH RECURSIVE " : "WITH ") + out + " ";
}

std::string Printer::commonTable(const CommonTable& t, bool dmlTarget) {
  const Query& q = *t.query;
  CommonTableInfo info;
  info.name = t.name;
  info.sqlName = quote(t.name);
  if (dmlTarget) {
    const SelectCore& core = q.cores[0];
    bool single = q.cores.size() == 1 && core.from.size() == 1 &&
                  core.from[0]->kind == TableRef::Kind::Named &&
                  !findCommonTable(core.from[0]->name) && core.groupBy.empty() && !core.distinct &&
                  !core.having;
    if (single) {
      info.base = core.from[0]->name;
      std::string name = tableName(info.base);
      info.baseInfo = schema_.table(name.substr(1, name.size() - 2));
    }
    if (!info.baseInfo || info.baseInfo->isView)
      throwSql(4405,
               "View or function '" + t.name +
                   "' is not updatable because the modification affects multiple base tables.");
    const TableRef& src = *core.from[0];
    extraItem_ = quote(src.alias.empty() ? src.name.last() : src.alias) + ".rowid AS " + kRowid;
  }
  std::string body = query(q);
  extraItem_.clear();
  info.columns = namedColumns(t, q.cores[0], resultTypes_);
  if (dmlTarget) {
    // the base column behind each column of the common table; empty where it is computed
    for (const auto& item : q.cores[0].items) {
      if (item.expr->kind == ExprKind::Star) {
        for (const auto& c : info.baseInfo->columns) info.baseColumns.push_back(c.name);
      } else {
        bool plain =
            item.expr->kind == ExprKind::Column && info.baseInfo->find(item.expr->name.last());
        info.baseColumns.push_back(plain ? item.expr->name.last() : std::string());
      }
    }
  }
  std::string out = info.sqlName;
  if (!t.columns.empty()) {
    out += "(";
    for (size_t i = 0; i < t.columns.size(); ++i) out += (i ? ", " : "") + quote(t.columns[i]);
    out += std::string(dmlTarget ? ", " : "") + (dmlTarget ? kRowid : "") + ")";
  }
  commonTables_.push_back(std::move(info));
  return out + " AS (" + body + ")";
}

std::string Printer::recursiveCommonTable(const CommonTable& t, int maxRecursion) {
  const Query& q = *t.query;
  size_t firstRecursive = 0;
  while (firstRecursive < q.cores.size()) {
    bool rec = false;
    for (const auto& f : q.cores[firstRecursive].from) rec = rec || references(*f, t.name);
    if (rec) break;
    ++firstRecursive;
  }
  if (firstRecursive == 0)
    throwSql(246, "No anchor member was specified for recursive query '" + t.name + "'.");
  for (size_t i = firstRecursive; i < q.cores.size(); ++i)
    if (q.setOps[i - 1] != "UNION ALL")
      throwSql(252, "Recursive common table expression '" + t.name +
                        "' does not contain a top-level UNION ALL operator.");
  bool compound = q.cores.size() > 1;

  // the anchor members: level 0
  std::string anchors;
  std::vector<VType> types;
  for (size_t i = 0; i < firstRecursive; ++i) {
    if (i) anchors += " " + q.setOps[i - 1] + " ";
    std::vector<VType> memberTypes;
    extraItem_ = "0";
    anchors += selectCore(q.cores[i], nullptr, compound, i == 0 ? &types : &memberTypes);
  }
  CommonTableInfo self;
  self.name = t.name;
  self.sqlName = quote("tsql_rec_" + t.name);
  self.columns = namedColumns(t, q.cores[0], types);
  std::string cols;
  for (size_t i = 0; i < self.columns.size(); ++i)
    cols += (i ? ", " : "") + quote(self.columns[i].first);

  // the recursive members: one level deeper than the row they were reached from
  commonTables_.push_back(self);
  self.columns.emplace_back("tsql_level", VType::Int);
  commonTables_.back().columns = self.columns;
  std::string members;
  for (size_t i = firstRecursive; i < q.cores.size(); ++i) {
    const TableRef* ref = nullptr;
    for (const auto& f : q.cores[i].from)
      if (!ref) ref = selfReference(*f, t.name);
    if (!ref)
      throwSql(253, "Recursive member of a common table expression '" + t.name +
                        "' has multiple recursive references.");
    std::string alias = quote(ref->alias.empty() ? t.name : ref->alias);
    extraItem_ =
        "tsql_recursion(" + alias + "." + kLevel + ", " + std::to_string(maxRecursion) + ")";
    std::vector<VType> memberTypes;
    members += " UNION ALL " + selectCore(q.cores[i], nullptr, compound, &memberTypes);
  }
  commonTables_.pop_back();
  self.columns.pop_back();

  std::string out = self.sqlName + "(" + cols + ", " + kLevel + ") AS (" + anchors + members +
                    "), " + quote(t.name) + "(" + cols + ") AS (SELECT " + cols + " FROM " +
                    self.sqlName + ")";
  self.sqlName = quote(t.name);
  commonTables_.push_back(std::move(self));
  return out;
}

void Printer::enterCommonTable(const Statement& s, const CommonTableInfo& c) {
  if (!c.baseInfo || !s.from.empty())
    throwSql(4405, "View or function '" + c.name +
                       "' is not updatable because the modification affects multiple base tables.");
  scopes_.emplace_back();
  Source src;
  src.alias = src.table = toLowerAscii(c.name);
  src.derived = c.columns;
  scopes_.back().sources.push_back(std::move(src));
}

std::string Printer::removeThroughCommonTable(const Statement& s, const CommonTableInfo& c) {
  enterCommonTable(s, c);
  std::string out = "DELETE FROM " + tableName(c.base) + " WHERE rowid IN (SELECT " + kRowid +
                    " FROM " + c.sqlName;
  if (s.where) out += " WHERE " + expr(*s.where).sql;
  if (s.top) out += " LIMIT " + expr(*s.top).sql;
  scopes_.pop_back();
  return out + ")";
}

std::string Printer::updateThroughCommonTable(const Statement& s, const CommonTableInfo& c) {
  enterCommonTable(s, c);
  std::string select = std::string("SELECT ") + kRowid;
  std::string sets;
  for (size_t i = 0; i < s.sets.size(); ++i) {
    const Assignment& a = s.sets[i];
    if (!a.variable.empty()) throwSql(102, "Assigning variables in UPDATE is not supported.");
    size_t k = 0;
    while (k < c.columns.size() && !iequals(c.columns[k].first, a.column.last())) ++k;
    if (k == c.columns.size()) throwSql(207, "Invalid column name '" + a.column.last() + "'.");
    if (k >= c.baseColumns.size() || c.baseColumns[k].empty())
      throwSql(4406, "Update or insert of view or function '" + c.name +
                         "' failed because it contains a derived or constant field.");
    const ColumnInfo* col = c.baseInfo->find(c.baseColumns[k]);
    std::string name = quote("tsql_v" + std::to_string(i));
    select += ", " + convertForColumn(assignedValue(a), *col) + " AS " + name;
    sets += (i ? ", " : "") + quote(col->name) + " = tsql_src." + name;
  }
  select += " FROM " + c.sqlName;
  if (s.where) select += " WHERE " + expr(*s.where).sql;
  if (s.top) select += " LIMIT " + expr(*s.top).sql;
  scopes_.pop_back();
  std::string base = tableName(c.base);
  return "UPDATE " + base + " SET " + sets + " FROM (" + select + ") AS tsql_src WHERE " + base +
         ".rowid = tsql_src." + kRowid;
}

}  // namespace tsql::detail
