#include "base_table.h"

#include "com/convert.h"
#include "com/error.h"
#include "tsql/catalogue.h"
#include "tsql_literal.h"

namespace rowsetcore {

namespace {

constexpr const char* kSource = "rowsetcore.RecordSetClass700";
constexpr int32_t kNoRecord = 3021;
constexpr int32_t kNotUpdatable = 3251;

bool sameName(const std::string& a, const std::string& b) { return com::equalsNoCase(a, b); }

}  // namespace

BaseTable::BaseTable(tsql::Database& db, const ResultStream& result) {
  const auto& cols = result.columns();
  if (cols.empty() || cols[0].table.empty() || cols[0].origin.empty())
    com::raise(
        kNotUpdatable, kSource,
        "Die Ergebnismenge ist nicht änderbar: die Schlüsselspalte stammt aus keiner Tabelle.");
  table_ = cols[0].table;
  key_ = cols[0].origin;
  keyKind_ = result.kind(0);
  const tsql::CatalogueKey f = tsql::Catalogue(db).key(table_, key_);
  if (!f.soleKey)
    com::raise(kNotUpdatable, kSource,
               "Die Ergebnismenge ist nicht änderbar: die Schlüsselspalte " + key_ +
                   " ist nicht der Primärschlüssel der Tabelle " + table_ + ".");
  keyIsRowid_ = f.rowKey;
  keyGenerated_ = f.generated;
  for (int32_t c = 1; c < static_cast<int32_t>(cols.size()); ++c) {
    const auto& col = cols[static_cast<size_t>(c)];
    if (col.origin.empty() || !sameName(col.table, table_) || sameName(col.origin, key_)) continue;
    bool seen = false;
    for (const auto& t : targets_) seen = seen || sameName(t.name, col.origin);
    if (seen) continue;  // the first column of the result that shows a table column writes it
    const ValueKind kind = result.kind(c);
    if (kind == ValueKind::Binary) continue;  // row versions and images are the database's
    targets_.push_back({c, col.origin, kind});
  }
}

std::vector<const BaseTable::Target*> BaseTable::setColumns(const com::Array& rows,
                                                            int32_t row) const {
  std::vector<const Target*> set;
  for (const auto& t : targets_)
    if (!rows.cell(t.column, row).isEmpty()) set.push_back(&t);
  return set;
}

std::string BaseTable::keyCondition(const com::Variant& key) const {
  if (key.isEmpty() || key.isNull())
    com::raise(kNoRecord, kSource, "Der Datensatz hat keinen Schlüssel.");
  return tsql::quoteName(key_) + " = " + tsqlLiteral(key, keyKind_);
}

com::Variant BaseTable::insert(tsql::Database& db, const com::Array& rows, int32_t row,
                               int32_t keyRow) const {
  std::string names, values;
  auto add = [&](const std::string& name, const std::string& literal) {
    names += (names.empty() ? "" : ", ") + tsql::quoteName(name);
    values += (values.empty() ? "" : ", ") + literal;
  };
  const com::Variant& key = rows.cell(0, keyRow);
  if (!keyGenerated_ && !key.isEmpty() && !key.isNull()) add(key_, tsqlLiteral(key, keyKind_));
  for (const Target* t : setColumns(rows, row))
    add(t->name, tsqlLiteral(rows.cell(t->column, row), t->kind));
  const std::string sql =
      names.empty()
          ? "INSERT INTO " + tsql::quoteName(table_) + " DEFAULT VALUES"
          : "INSERT INTO " + tsql::quoteName(table_) + " (" + names + ") VALUES (" + values + ")";
  db.executeNonQuery(sql);
  const int64_t rowid = db.lastInsertId();
  if (keyIsRowid_) return com::Variant(static_cast<int32_t>(rowid));
  // A key that is no row number is read back from the new row; only a key the database made
  // differs from what the caller gave.
  const tsql::Value v = db.lastInsertedValue(table_, key_);
  return v.isNull() ? key : toVariant(v, keyKind_);
}

std::string BaseTable::rowCondition(const com::Variant& key,
                                    const std::vector<com::Variant>* read) const {
  std::string where = keyCondition(key);
  if (!read) return where;
  for (const auto& t : targets_) {
    const com::Variant& was = (*read)[static_cast<size_t>(t.column)];
    if (was.isEmpty()) continue;
    const std::string literal = tsqlLiteral(was, t.kind);
    where += " AND " + tsql::quoteName(t.name) + (literal == "NULL" ? " IS NULL" : " = " + literal);
  }
  return where;
}

void BaseTable::raiseUnchanged(tsql::Database& db, const com::Variant& key) const {
  const auto found =
      db.execute("SELECT 1 FROM " + tsql::quoteName(table_) + " WHERE " + keyCondition(key));
  if (found.empty() || found[0].rows.empty())
    com::raise(kNoRecord, kSource,
               "Der Datensatz mit dem Schlüssel " + com::toString(key) + " besteht nicht.");
  com::raise(kRowChanged, kSource,
             "Row cannot be located for updating. Some values may have been changed since it was "
             "last read.");
}

void BaseTable::update(tsql::Database& db, const com::Array& rows, int32_t row,
                       const std::vector<com::Variant>* read) const {
  const com::Variant& key = rows.cell(0, row);
  const std::string where = rowCondition(key, read);
  std::string assignments;
  for (const Target* t : setColumns(rows, row))
    assignments += (assignments.empty() ? "" : ", ") + tsql::quoteName(t->name) + " = " +
                   tsqlLiteral(rows.cell(t->column, row), t->kind);
  // Nothing to write still has to find its record, so that a vanished one is reported.
  const std::string sql =
      assignments.empty()
          ? "UPDATE " + tsql::quoteName(table_) + " SET " + tsql::quoteName(key_) + " = " +
                tsql::quoteName(key_) + " WHERE " + where
          : "UPDATE " + tsql::quoteName(table_) + " SET " + assignments + " WHERE " + where;
  if (db.executeNonQuery(sql) == 0) raiseUnchanged(db, key);
}

void BaseTable::remove(tsql::Database& db, const com::Variant& key,
                       const std::vector<com::Variant>* read) const {
  const std::string sql =
      "DELETE FROM " + tsql::quoteName(table_) + " WHERE " + rowCondition(key, read);
  if (db.executeNonQuery(sql) == 0) raiseUnchanged(db, key);
}

}  // namespace rowsetcore
