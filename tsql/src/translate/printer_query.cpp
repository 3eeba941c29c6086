// SELECT: cores, compound queries, TOP, FROM lists and joins.
#include <utility>

#include "support/ascii_case.h"
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

std::string Printer::mappedName(const Name& n) {
  const std::string& last = n.last();
  std::string schema = toLowerAscii(n.schema());
  // the catalogue of SQL Server, emulated by temporary views of each connection
  std::string l = toLowerAscii(last);
  // the compatibility views, also as sys.sysobjects and master.dbo.sysdatabases
  static const char* const compatibility[] = {"sysobjects",   "syscolumns",     "sysindexes",
                                              "sysindexkeys", "sysforeignkeys", "sysconstraints",
                                              "syscomments",  "sysdatabases"};
  if (n.parts.size() == 1 || schema == "dbo" || schema == "sys" || schema.empty())
    for (const char* view : compatibility)
      if (l == view) return quote("tsql_" + l);
  if (schema == "sys") return quote("tsql_sys_" + l);
  if (schema == "information_schema") return quote("tsql_information_schema_" + l);
  return quote(last);
}

std::string Printer::tableName(const Name& n) {
  std::string name = mappedName(n);
  if (name.rfind("\"tsql_", 0) == 0) schema_.needCatalogueViews();
  return name;
}

std::string Printer::collated(const Printed& p, const Expr& e) {
  if (p.type != VType::Text || p.isColumn || e.kind == ExprKind::Collate) return p.sql;
  return "(" + p.sql + " COLLATE tsql_ci)";
}

std::string Printer::orderBy(const std::vector<OrderItem>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    out += i ? ", " : " ORDER BY ";
    out += collated(expr(*items[i].expr), *items[i].expr);
    if (items[i].desc) out += " DESC";
  }
  return out;
}

void Printer::registerTable(const Name& name, const TableInfo* info) {
  Source s;
  s.table = toLowerAscii(name.last());
  s.alias = s.table;
  s.info = info;
  scopes_.back().sources.push_back(std::move(s));
}

void Printer::registerSources(const TableRef& t, Scope& scope) {
  switch (t.kind) {
    case TableRef::Kind::Named: {
      Source s;
      s.table = toLowerAscii(t.name.last());
      s.alias = t.alias.empty() ? s.table : toLowerAscii(t.alias);
      if (const CommonTableInfo* c = findCommonTable(t.name)) {
        s.derived = c->columns;
        scope.sources.push_back(std::move(s));
        break;
      }
      requireTableVariable(t.name);
      std::string name = tableName(t.name);
      s.info = schema_.table(name.substr(1, name.size() - 2));
      scope.sources.push_back(std::move(s));
      break;
    }
    case TableRef::Kind::Join:
      registerSources(*t.left, scope);
      registerSources(*t.right, scope);
      break;
    case TableRef::Kind::Subquery:
    case TableRef::Kind::Values:
      break;  // registered when printed (they need their own scope)
  }
}

std::string Printer::tableRef(const TableRef& t) {
  std::string out;
  switch (t.kind) {
    case TableRef::Kind::Named:
      out = sourceName(t);
      break;
    case TableRef::Kind::Subquery: {
      // a derived table sees only the outer scopes, not its siblings
      std::vector<VType> saved = resultTypes_;
      ++depth_;
      out = "(" + query(*t.query) + ")";
      --depth_;
      Source s;
      s.alias = toLowerAscii(t.alias);
      const auto& core = t.query->cores[0];
      for (size_t i = 0; i < core.items.size(); ++i) {
        const SelectItem& item = core.items[i];
        std::string name = item.alias;
        if (i < t.columnAliases.size()) name = t.columnAliases[i];
        if (name.empty() && item.expr->kind == ExprKind::Column) name = item.expr->name.last();
        s.derived.emplace_back(name, i < resultTypes_.size() ? resultTypes_[i] : VType::Unknown);
      }
      resultTypes_ = saved;
      if (!scopes_.empty()) scopes_.back().sources.push_back(std::move(s));
      if (!t.alias.empty()) out += " AS " + quote(t.alias);
      break;
    }
    case TableRef::Kind::Join: {
      std::string l = tableRef(*t.left);
      std::string r = tableRef(*t.right);
      const char* kw = "JOIN";
      switch (t.join) {
        case JoinType::Inner:
          kw = " INNER JOIN ";
          break;
        case JoinType::Left:
          kw = " LEFT JOIN ";
          break;
        case JoinType::Right:
          kw = " RIGHT JOIN ";
          break;
        case JoinType::Full:
          kw = " FULL JOIN ";
          break;
        case JoinType::Cross:
          kw = " CROSS JOIN ";
          break;
        case JoinType::Comma:
          kw = ", ";
          break;
      }
      out = l + kw + r;
      if (t.on) out += " ON " + expr(*t.on).sql;
      break;
    }
    case TableRef::Kind::Values:
      throwSql(102, "Table value constructors are not supported.");
  }
  if (t.parenthesised && t.kind == TableRef::Kind::Join) out = "(" + out + ")";
  return out;
}

std::string Printer::fromList(const std::vector<TableRefPtr>& from) {
  std::string out;
  for (size_t i = 0; i < from.size(); ++i) {
    if (i) out += ", ";
    out += tableRef(*from[i]);
  }
  return out;
}

std::string Printer::selectCore(const SelectCore& c, const Query* single, bool wrapTop,
                                std::vector<VType>* types) {
  std::vector<LiftedPart>* parts =
      std::exchange(selectParts_, nullptr);  // the outermost SELECT only
  bool resultColumns = std::exchange(resultColumns_, false);
  std::vector<NumericType> targets = std::exchange(memberTargets_, {});  // this core's only
  scopes_.emplace_back();
  for (const auto& t : c.from) registerSources(*t, scopes_.back());
  // FROM first: derived tables add their columns to the scope before the select list is printed
  std::string extra = std::exchange(extraItem_, {});
  const ForXml* xml = std::exchange(xmlRow_, nullptr);
  bool outerWindows =
      std::exchange(windowsAllowed_, false);               // not in FROM, WHERE, GROUP BY, HAVING
  bool outerInside = std::exchange(insideWindow_, false);  // a query of its own
  std::string from = c.from.empty() ? std::string() : " FROM " + fromList(c.from);
  std::string out = c.distinct ? "SELECT DISTINCT " : "SELECT ";
  windowsAllowed_ = true;
  if (parts) {
    for (size_t i = 0; i < parts->size(); ++i) {
      LiftedPart& part = (*parts)[i];
      part.printed = expr(*part.expr);
      out += (i ? ", " : "") + part.printed.sql;
    }
    if (parts->empty()) out += "1";  // one column all the same: only the rows count
  }
  if (xml) out += xmlRow(c, *xml);
  for (size_t i = 0; !parts && !xml && i < c.items.size(); ++i) {
    const SelectItem& item = c.items[i];
    if (i) out += ", ";
    Printed p = expr(*item.expr);
    if (i < targets.size() && targets[i].known() && p.type == VType::Text)
      p = textAsNumber(p, targets[i], false);
    std::string sql = collated(p, *item.expr);
    out += sql;
    if (!item.alias.empty()) out += " AS " + quote(item.alias);
    // a result column without a name has none (SQLite would name it by its text)
    else if (resultColumns && item.expr->kind != ExprKind::Column &&
             item.expr->kind != ExprKind::Star)
      out += " AS \"\"";
    // an inner query's column keeps the name SQLite gives the expression as written
    else if (sql != p.sql)
      out += " AS " + quote(p.sql);
    if (types) {
      if (item.expr->kind == ExprKind::Star) {
        // the columns behind *: taken from the tables of the FROM list
        for (const auto& src : scopes_.back().sources) {
          if (!item.expr->name.empty() && src.alias != toLowerAscii(item.expr->name.last()))
            continue;
          if (src.info)
            for (const auto& col : src.info->columns) types->push_back(col.type);
          for (const auto& d : src.derived) types->push_back(d.second);
        }
      } else {
        types->push_back(p.type);
      }
    }
  }
  if (!extra.empty()) out += ", " + extra;
  windowsAllowed_ = false;
  out += from;
  if (c.where) out += " WHERE " + expr(*c.where).sql;
  for (size_t i = 0; i < c.groupBy.size(); ++i)
    out += (i ? ", " : " GROUP BY ") + collated(expr(*c.groupBy[i]), *c.groupBy[i]);
  if (c.having) out += " HAVING " + expr(*c.having).sql;
  windowsAllowed_ = true;
  if (!c.orderBy.empty()) out += orderBy(c.orderBy);
  if (single && !single->orderBy.empty()) out += orderBy(single->orderBy);
  if (c.top) {
    if (c.topPercent) throwSql(102, "TOP ... PERCENT is not supported.");
    out += " LIMIT " + expr(*c.top).sql;
  } else if (single && single->offset) {
    out += " LIMIT " + (single->fetch ? expr(*single->fetch).sql : std::string("-1")) + " OFFSET " +
           expr(*single->offset).sql;
  }
  windowsAllowed_ = outerWindows;
  insideWindow_ = outerInside;
  scopes_.pop_back();
  if (wrapTop && (c.top || !c.orderBy.empty())) out = "SELECT * FROM (" + out + ")";
  return out;
}

std::string Printer::query(const Query& q) {
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } depth{++queryDepth_};
  bool outermost = queryDepth_ == 1;
  bool compound = q.cores.size() > 1;
  if (q.offset && q.orderBy.empty()) throwSql(102, "OFFSET needs an ORDER BY clause.");
  if (q.forXml && !xmlRow_) return forXmlQuery(q);
  size_t visibleTables = commonTables_.size();
  std::string out = q.with ? withClause(*q.with, {}) : std::string();
  std::vector<std::vector<VType>> memberTypes(q.cores.size());
  auto members = [&](const std::vector<NumericType>& targets) {
    std::string sql;
    for (size_t i = 0; i < q.cores.size(); ++i) {
      if (i) sql += " " + q.setOps[i - 1] + " ";
      memberTypes[i].clear();
      resultColumns_ = outermost && i == 0;
      memberTargets_ = targets;
      sql += selectCore(q.cores[i], compound ? nullptr : &q, compound, &memberTypes[i]);
    }
    return sql;
  };
  std::string printed = members({});
  // a column that is a text in one member and a number in another takes the number's type
  if (compound) {
    std::vector<NumericType> targets = memberConversions(q, memberTypes);
    if (!targets.empty()) printed = members(targets);
  }
  out += printed;
  std::vector<VType> types = std::move(memberTypes[0]);
  if (compound && !q.orderBy.empty()) {
    // the ORDER BY of a compound query names the columns of its members
    scopes_.emplace_back();
    for (const auto& t : q.cores[0].from) registerSources(*t, scopes_.back());
    bool outerWindows = std::exchange(windowsAllowed_, true);
    out += orderBy(q.orderBy);
    windowsAllowed_ = outerWindows;
    scopes_.pop_back();
  }
  if (compound && q.offset)
    out += " LIMIT " + (q.fetch ? expr(*q.fetch).sql : std::string("-1")) + " OFFSET " +
           expr(*q.offset).sql;
  resultTypes_ = std::move(types);
  commonTables_.resize(visibleTables);
  return out;
}

}  // namespace tsql::detail
