// INSERT, UPDATE and DELETE; values written into date and bit columns are normalised.
#include "support/ascii_case.h"
#include "support/errors.h"
#include "support/text_fold.h"
#include "translate/printer.h"

namespace tsql::detail {

namespace {

const TableInfo* requireTable(SchemaCache& schema, const Name& n) {
  Printer::requireTableVariable(n, schema);
  std::string q = Printer::mappedName(n);
  const TableInfo* t = schema.table(q.substr(1, q.size() - 2));
  if (!t) throwSql(208, "Invalid object name '" + n.last() + "'.");
  return t;
}

// The table reference of a FROM list that an UPDATE or DELETE names as its target.
const TableRef* findTarget(const TableRef& t, const std::string& target) {
  switch (t.kind) {
    case TableRef::Kind::Named:
      if (!t.alias.empty()) return iequals(t.alias, target) ? &t : nullptr;
      return iequals(t.name.last(), target) ? &t : nullptr;
    case TableRef::Kind::Join:
      if (auto l = findTarget(*t.left, target)) return l;
      return findTarget(*t.right, target);
    default:
      return nullptr;
  }
}

const TableRef* findTarget(const std::vector<TableRefPtr>& from, const std::string& target) {
  for (const auto& t : from)
    if (auto r = findTarget(*t, target)) return r;
  return nullptr;
}

}  // namespace

std::string Printer::dmlTarget(const Statement& s) {
  if (s.table.empty()) return {};
  const TableRef* inFrom =
      s.kind == StmtKind::Insert ? nullptr : findTarget(s.from, s.table.last());
  return inFrom && inFrom->kind == TableRef::Kind::Named ? inFrom->name.last() : s.table.last();
}

std::string Printer::convertForColumn(const Printed& value, VType target) {
  if (value.type == VType::Null) return value.sql;
  if (target == VType::Date) {
    if (value.type == VType::Date) return value.sql;
    if (value.isLiteral && value.type == VType::Text) {
      if (value.literal.empty()) return "'1900-01-01 00:00:00'";  // '' is day 0 of SQL Server
      std::string norm;
      if (!tryNormaliseDate(value.literal, norm, order_)) {
        int number = dateConversionError(value.literal, order_);
        throwSql(number, dateConversionMessage(number));
      }
      return stringLiteral(norm);
    }
    return "tsql_todate(" + value.sql + ", NULL)";
  }
  if (target == VType::Bit && value.type != VType::Bit) {
    if (value.isLiteral && value.type == VType::Int) return value.sql == "0" ? "0" : "1";
    return "tsql_bit(" + value.sql + ")";
  }
  return value.sql;
}

namespace {

bool exactNonInteger(const ColumnInfo& c) {
  NumericType n = numericTypeOfDeclType(c.declType);
  return n.exact() && !n.integer();
}

}  // namespace

// A DECIMAL or MONEY column keeps its values at its scale, rounded half away from zero, and
// refuses what exceeds its precision (8115).
std::string Printer::convertForColumn(const Printed& given, const ColumnInfo& column) {
  Printed value = given;
  if (value.type != VType::Null) {
    // a text or binary column of a length: a value that cannot be longer goes in as it is
    int length = textLengthOfDeclType(column.declType);
    bool binary = length < 0 && (length = binaryLengthOfDeclType(column.declType)) >= 0;
    bool fits = value.isLiteral && !binary && value.type == VType::Text &&
                utf8Length(value.literal) <= size_t(length);
    if (length >= 0 && !fits && !(value.length >= 0 && value.length <= length)) {
      value.sql = "tsql_fit(" + convertForColumn(given, column.type) + ", " +
                  std::to_string(length) + ", " + (binary ? "1" : "0") + ", " +
                  stringLiteral(column.table) + ", " + stringLiteral(column.name) + ")";
      value.isLiteral = false;
    }
  }
  NumericType n = numericTypeOfDeclType(column.declType);
  // a text into a whole-number or FLOAT column is converted as SQL Server does (245, 8114)
  if (value.type == VType::Text && (n.integer() || n.kind == NumericType::Kind::Float))
    return textAsNumber(value, n, false).sql;
  // CHAR(n) and NCHAR(n) keep their values filled with blanks to n characters
  if (int fixed = fixedTextLength(column.declType); fixed > 0 && value.type != VType::Null) {
    if (value.isLiteral && value.type == VType::Text && !value.literal.empty() &&
        utf8Length(value.literal) >= static_cast<size_t>(fixed))
      return value.sql;
    return "tsql_pad(" + value.sql + ", " + std::to_string(fixed) + ")";
  }
  if (value.type == VType::Null || !n.exact() || n.integer())
    return convertForColumn(value, column.type);
  const NumericType& v = value.num;
  if (v.kind == n.kind && v.precision == n.precision && v.scale == n.scale) return value.sql;
  return "tsql_decimal(" + value.sql + ", " + std::to_string(n.scale) + ", " +
         std::to_string(n.precision) + ", '" + n.name() + "')";
}

std::string Printer::statement(const Statement& s) {
  switch (s.kind) {
    case StmtKind::Select:
      return query(*s.query);
    case StmtKind::Insert:
    case StmtKind::Update:
    case StmtKind::Delete:
      break;
    default:
      throwSql(102, "Not a query or DML statement.");
  }
  size_t visibleTables = commonTables_.size();
  std::string with =
      s.with ? withClause(*s.with, s.kind == StmtKind::Insert ? std::string() : s.table.last())
             : std::string();
  std::string body = s.kind == StmtKind::Insert   ? insert(s)
                     : s.kind == StmtKind::Update ? update(s)
                                                  : remove(s);
  commonTables_.resize(visibleTables);
  // the conversions of an INSERT ... SELECT bring a WITH of their own: one clause for both
  if (!with.empty() && body.rfind("WITH ", 0) == 0) return with + ", " + body.substr(5);
  return with + body;
}

std::string Printer::insert(const Statement& s) {
  const TableInfo* t = requireTable(schema_, s.table);
  if (t->isView) throwSql(4405, "View or function '" + s.table.last() + "' is not updatable.");
  std::vector<const ColumnInfo*> targets;
  if (s.columns.empty()) {
    // T-SQL fills every column but the identity and the row version
    for (const auto& c : t->columns)
      if (!c.identity && !c.rowversion) targets.push_back(&c);
  } else {
    for (const auto& name : s.columns) {
      const ColumnInfo* c = t->find(name);
      if (!c) throwSql(207, "Invalid column name '" + name + "'.");
      targets.push_back(c);
    }
  }
  std::string out = "INSERT INTO " + tableName(s.table);
  if (s.defaultValues) return out + " DEFAULT VALUES";
  out += " (";
  for (size_t i = 0; i < targets.size(); ++i) out += (i ? ", " : "") + quote(targets[i]->name);
  out += ")";
  if (!s.values.empty()) {
    out += " VALUES ";
    scopes_.emplace_back();
    for (size_t r = 0; r < s.values.size(); ++r) {
      const auto& row = s.values[r];
      if (row.size() != targets.size())
        throwSql(s.columns.empty() ? 213 : 109,
                 row.size() > targets.size()
                     ? "There are more columns in the INSERT statement than values specified in "
                       "the VALUES clause. The number of values in the VALUES clause must match "
                       "the number of columns specified in the INSERT statement."
                     : "There are fewer columns in the INSERT statement than values specified in "
                       "the VALUES clause. The number of values in the VALUES clause must match "
                       "the number of columns specified in the INSERT statement.");
      out += r ? ", (" : "(";
      for (size_t i = 0; i < row.size(); ++i) {
        if (i) out += ", ";
        if (row[i]->kind == ExprKind::Column && row[i]->name.parts.size() == 1 &&
            iequals(row[i]->name.last(), "DEFAULT")) {
          out += targets[i]->defaultSql.empty() ? "NULL" : "(" + targets[i]->defaultSql + ")";
          continue;
        }
        out += convertForColumn(expr(*row[i]), *targets[i]);
      }
      out += ")";
    }
    scopes_.pop_back();
    return out;
  }
  if (s.query) {
    const Query& q = *s.query;
    std::string body = query(q);
    std::vector<VType> types = resultTypes_;
    bool needsConversion = false;
    for (size_t i = 0; i < targets.size() && i < types.size(); ++i)
      if ((targets[i]->type == VType::Date && types[i] != VType::Date && types[i] != VType::Null) ||
          (targets[i]->type == VType::Bit && types[i] != VType::Bit) ||
          exactNonInteger(*targets[i]) || fixedTextLength(targets[i]->declType) > 0 ||
          (types[i] == VType::Text && isNumeric(targets[i]->type)) ||
          textLengthOfDeclType(targets[i]->declType) >= 0 ||
          binaryLengthOfDeclType(targets[i]->declType) >= 0)
        needsConversion = true;
    if (needsConversion) {
      // convert through a select over the query, whose columns a CTE names c1..cn
      std::string cols, names;
      for (size_t i = 0; i < targets.size(); ++i) {
        Printed p;
        p.sql = quote("c" + std::to_string(i + 1));
        p.type = i < types.size() ? types[i] : VType::Unknown;
        cols += (i ? ", " : "") + convertForColumn(p, *targets[i]);
        names += (i ? ", " : "") + p.sql;
      }
      return "WITH tsql_src(" + names + ") AS (" + body + ") " + out + " SELECT " + cols +
             " FROM tsql_src";
    }
    return out + " " + body;
  }
  throwSql(102, "INSERT without values.");
}

Printed Printer::assignedValue(const Assignment& a) {
  if (a.op == "=") return expr(*a.value);
  // "c += x" is "c = c + x"
  Expr sum(ExprKind::Binary_);
  sum.op = a.op.substr(0, 1);
  auto l = std::make_unique<Expr>(ExprKind::Column);
  l->name = a.column;
  sum.args.push_back(std::move(l));
  // borrow the value expression without copying it
  sum.args.push_back(std::unique_ptr<Expr>(a.value.get()));
  Printed v;
  try {
    v = expr(sum);
  } catch (...) {
    (void)sum.args[1].release();
    throw;
  }
  (void)sum.args[1].release();
  return v;
}

std::string Printer::update(const Statement& s) {
  if (const CommonTableInfo* c = findCommonTable(s.table)) return updateThroughCommonTable(s, *c);
  std::string target = s.table.last();
  const TableRef* inFrom = s.from.empty() ? nullptr : findTarget(s.from, target);
  const TableInfo* t = nullptr;
  Name base = s.table;
  if (inFrom) base = inFrom->name;
  t = requireTable(schema_, base);
  if (t->isView) throwSql(4405, "View or function '" + base.last() + "' is not updatable.");

  for (const auto& a : s.sets)
    if (!a.variable.empty()) throwSql(102, "Assigning variables in UPDATE is not supported.");

  scopes_.emplace_back();
  if (!inFrom) registerTable(base, t);
  for (const auto& f : s.from) registerSources(*f, scopes_.back());

  auto setValue = [&](const Assignment& a) {
    const ColumnInfo* c = t->find(a.column.last());
    if (!c) throwSql(207, "Invalid column name '" + a.column.last() + "'.");
    Printed v = assignedValue(a);
    return std::make_pair(c, convertForColumn(v, *c));
  };

  std::string out;
  if (!inFrom) {
    std::string sets;
    for (size_t i = 0; i < s.sets.size(); ++i) {
      auto [c, v] = setValue(s.sets[i]);
      sets += (i ? ", " : "") + quote(c->name) + " = " + v;
    }
    out = "UPDATE " + tableName(base) + " SET " + sets;
    if (!s.from.empty()) out += " FROM " + fromList(s.from);
    std::string where = s.where ? expr(*s.where).sql : std::string();
    if (s.top) {
      // TOP (n) updates any n of the rows: narrowed by rowid
      if (!s.from.empty()) throwSql(102, "UPDATE TOP with a FROM list is not supported.");
      out += " WHERE rowid IN (SELECT rowid FROM " + tableName(base) +
             (where.empty() ? "" : " WHERE " + where) + " LIMIT " + expr(*s.top).sql + ")";
    } else if (!where.empty()) {
      out += " WHERE " + where;
    }
  } else {
    // The target is a table of the FROM list: compute the new values in a select over the
    // whole FROM list and update the target's rows by rowid.
    std::string alias = quote(inFrom->alias.empty() ? inFrom->name.last() : inFrom->alias);
    std::string select = "SELECT " + alias + ".rowid AS tsql_rid";
    std::string sets;
    for (size_t i = 0; i < s.sets.size(); ++i) {
      auto [c, v] = setValue(s.sets[i]);
      std::string col = quote("tsql_v" + std::to_string(i));
      select += ", " + v + " AS " + col;
      sets += (i ? ", " : "") + quote(c->name) + " = tsql_src." + col;
    }
    select += " FROM " + fromList(s.from);
    if (s.where) select += " WHERE " + expr(*s.where).sql;
    if (s.top) select += " LIMIT " + expr(*s.top).sql;
    out = "UPDATE " + tableName(base) + " SET " + sets + " FROM (" + select +
          ") AS tsql_src WHERE " + tableName(base) + ".rowid = tsql_src.tsql_rid";
  }
  scopes_.pop_back();
  return out;
}

std::string Printer::remove(const Statement& s) {
  if (const CommonTableInfo* c = findCommonTable(s.table)) return removeThroughCommonTable(s, *c);
  std::string target = s.table.last();
  const TableRef* inFrom = s.from.empty() ? nullptr : findTarget(s.from, target);
  Name base = inFrom ? inFrom->name : s.table;
  const TableInfo* t = requireTable(schema_, base);
  if (t->isView) throwSql(4405, "View or function '" + base.last() + "' is not updatable.");
  scopes_.emplace_back();
  std::string out = "DELETE FROM " + tableName(base);
  if (s.from.empty() && !s.top) {
    registerTable(base, t);
    if (s.where) out += " WHERE " + expr(*s.where).sql;
  } else {
    std::string rid;
    std::string from;
    if (inFrom) {
      rid = quote(inFrom->alias.empty() ? inFrom->name.last() : inFrom->alias) + ".rowid";
      for (const auto& f : s.from) registerSources(*f, scopes_.back());
      from = fromList(s.from);
    } else {
      registerTable(base, t);
      for (const auto& f : s.from) registerSources(*f, scopes_.back());
      rid = tableName(base) + ".rowid";
      from = tableName(base) + (s.from.empty() ? "" : ", " + fromList(s.from));
    }
    out += " WHERE rowid IN (SELECT " + rid + " FROM " + from;
    if (s.where) out += " WHERE " + expr(*s.where).sql;
    if (s.top) out += " LIMIT " + expr(*s.top).sql;
    out += ")";
  }
  scopes_.pop_back();
  return out;
}

}  // namespace tsql::detail
