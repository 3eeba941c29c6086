#include "host_database.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "column_sql.h"
#include "com/convert.h"
#include "com/error.h"
#include "host_errors.h"
#include "sql_text.h"
#include "transaction.h"
#include "tsql/catalogue.h"
#include "tsql_literal.h"
#include "value_kind.h"

namespace updatehost {

namespace {

constexpr const char* kObject = "DBUDatabase";

template <class F>
auto withContext(const char* operation, F&& f) -> decltype(f()) {
  return hosterr::withContext(kObject, operation, std::forward<F>(f));
}

[[noreturn]] void fail(int32_t number, const char* operation, const std::string& description) {
  hosterr::raise(number, kObject, operation, description);
}

// A value as the Variant its column's declared type gives it (DATETIME Date, INT Long, ...).
com::Variant valueOf(const tsql::Value& value, const tsql::Column& column) {
  return rowsetcore::toVariant(value, rowsetcore::kindOfDeclType(column.declType));
}

bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string columnList(const std::vector<DBUIndexColumn>& columns, bool withOrder) {
  std::string out;
  for (const auto& c : columns) {
    if (!out.empty()) out += ", ";
    out += sql::bracket(c.sName);
    if (withOrder && c.lOrder == 1) out += " DESC";
  }
  return out;
}

std::vector<std::string> namesOf(const std::vector<DBUIndexColumn>& columns) {
  std::vector<std::string> names;
  for (const auto& c : columns) names.push_back(c.sName);
  return names;
}

const char* onDeleteClause(int32_t relationType) {
  switch (relationType) {
    case 1:
      return "";
    case kRelationDeleteCascade:
      return " ON DELETE CASCADE";
    case 6:
      return " ON DELETE SET NULL";
    default:
      return nullptr;
  }
}

}  // namespace

HostDatabase::HostDatabase(std::shared_ptr<tsql::Database> db) : db_(std::move(db)), meta_(*db_) {}

std::string HostDatabase::existingTable(const std::string& table, const char* operation) {
  sql::requireName(table, "die Tabelle", kObject, operation);
  auto name = tsql::Catalogue(*db_).tableName(table);
  if (!name)
    fail(hosterr::TableMissing, operation, fmt::format("Die Tabelle '{}' existiert nicht", table));
  return *name;
}

std::string HostDatabase::existingColumn(const std::string& table, const std::string& column,
                                         const char* operation) {
  sql::requireName(column, "die Spalte", kObject, operation);
  auto c = tsql::Catalogue(*db_).column(table, column);
  if (!c)
    fail(hosterr::ColumnMissing, operation,
         fmt::format("Die Spalte '{}' der Tabelle '{}' existiert nicht", column, table));
  return c->name;
}

void HostDatabase::gExecute(const std::string& sSQL) {
  withContext("gExecute", [&] {
    if (isBlank(sSQL))
      fail(kErrEmptyCommand, "gExecute", "Command text was not set for the command object.");
    db_->execute(sSQL);
  });
}

bool HostDatabase::gbRecordExists(const std::string& sSQL) {
  return withContext("gbRecordExists", [&] { return db_->openCursor(sSQL)->step(); });
}

com::Variant HostDatabase::gvntGetValue(const std::string& sSQL) {
  return withContext("gvntGetValue", [&] {
    auto cursor = db_->openCursor(sSQL);
    if (!cursor->step() || cursor->columns().empty()) return com::Variant();
    return valueOf(cursor->value(0), cursor->columns()[0]);
  });
}

com::Variant HostDatabase::gvntGetRows(const std::string& sSQL) {
  return withContext("gvntGetRows", [&] {
    auto cursor = db_->openCursor(sSQL);
    const auto& cols = cursor->columns();
    std::vector<std::vector<com::Variant>> rows;
    while (cursor->step()) {
      std::vector<com::Variant> row;
      for (size_t c = 0; c < cols.size(); ++c)
        row.push_back(valueOf(cursor->value(static_cast<int>(c)), cols[c]));
      rows.push_back(std::move(row));
    }
    if (rows.empty()) return com::Variant();
    const auto width = static_cast<int32_t>(cols.size());
    com::Array out(
        {com::bounds(0, width - 1), com::bounds(0, static_cast<int32_t>(rows.size()) - 1)});
    for (int32_t r = 0; r < static_cast<int32_t>(rows.size()); ++r)
      for (int32_t c = 0; c < width; ++c) out.cell(c, r) = std::move(rows[r][c]);
    return com::Variant(std::move(out));
  });
}

bool HostDatabase::gbColumnExists(const std::string& sTable, const std::string& sColumn) {
  return withContext("gbColumnExists", [&] {
    sql::requireName(sTable, "die Tabelle", kObject, "gbColumnExists");
    sql::requireName(sColumn, "die Spalte", kObject, "gbColumnExists");
    return tsql::Catalogue(*db_).column(sTable, sColumn).has_value();
  });
}

int32_t HostDatabase::glMaxValue(const std::string& sTable, const std::string& sColumn) {
  return withContext("glMaxValue", [&] {
    const std::string table = existingTable(sTable, "glMaxValue");
    const std::string column = existingColumn(table, sColumn, "glMaxValue");
    com::Variant max = gvntGetValue(
        fmt::format("SELECT MAX({}) FROM {}", sql::bracket(column), sql::bracket(table)));
    return max.isNull() || max.isEmpty() ? 0 : com::toLong(max);
  });
}

void HostDatabase::gSyncKeyCounter(const std::string& sTable) {
  withContext("gSyncKeyCounter", [&] {
    const std::string table = existingTable(sTable, "gSyncKeyCounter");
    const auto key = tsql::Catalogue(*db_).primaryKey(table);
    if (key.size() != 1)
      fail(hosterr::ColumnMissing, "gSyncKeyCounter",
           fmt::format("Die Tabelle '{}' hat keine einzelne Schlüsselspalte", table));
    const int32_t last = glMaxValue(table, key[0]);
    db_->execute(fmt::format(
        "IF EXISTS (SELECT dcTableName FROM dbo.tSysKeyCounter WHERE dcTableName = {0}) "
        "UPDATE dbo.tSysKeyCounter SET dlLastKey = {1} WHERE dcTableName = {0} AND dlLastKey < {1} "
        "ELSE INSERT INTO dbo.tSysKeyCounter (dcTableName, dlLastKey) VALUES ({0}, {1})",
        sql::literal(table), last));
  });
}

std::string HostDatabase::gsSQLDate(com::DateValue dtDate, bool bWithTime) {
  const double days = bWithTime ? dtDate.days : std::trunc(dtDate.days);
  return rowsetcore::tsqlLiteral(com::Variant::date(days), rowsetcore::ValueKind::Date);
}

void HostDatabase::gCreateTable(const std::string& sTable, const std::string& sDescription,
                                const std::vector<DBUColumnDef>& columns) {
  withContext("gCreateTable", [&] {
    constexpr const char* op = "gCreateTable";
    sql::requireName(sTable, "die Tabelle", kObject, op);
    if (columns.empty())
      fail(hosterr::BadDefinition, op, fmt::format("Die Tabelle '{}' hat keine Spalten", sTable));
    std::string body;
    std::string identity;
    for (const auto& c : columns) {
      body += (body.empty() ? "" : ", ") + columnSql(sTable, c, op);
      if (c.lAttribute == kColumnIdentity) {
        if (!identity.empty())
          fail(hosterr::BadDefinition, op,
               fmt::format("Die Tabelle '{}' hat zwei Identitätsspalten", sTable));
        identity = c.sName;
      }
    }
    if (!identity.empty())
      body += fmt::format(", CONSTRAINT {} PRIMARY KEY ({})",
                          sql::bracket(sql::primaryKeyName(sTable)), sql::bracket(identity));
    if (auto existing = tsql::Catalogue(*db_).tableName(sTable))
      fail(hosterr::TableExists, op, fmt::format("Die Tabelle '{}' existiert bereits", *existing));
    raiseStatusDetailInformation(fmt::format("Tabelle {} wird erstellt", sTable));
    inTransaction(*db_, [&] {
      db_->execute(fmt::format("CREATE TABLE {} ({})", sql::bracket(sTable), body));
      meta_.table(sTable, sDescription);
      for (const auto& c : columns) meta_.column(sTable, c);
    });
  });
}

void HostDatabase::gAddColumns(const std::string& sTable,
                               const std::vector<DBUColumnDef>& columns) {
  withContext("gAddColumns", [&] {
    constexpr const char* op = "gAddColumns";
    const std::string table = existingTable(sTable, op);
    if (columns.empty())
      fail(hosterr::BadDefinition, op, fmt::format("Keine Spalten für die Tabelle '{}'", table));
    std::string list;
    for (const auto& c : columns) {
      if (c.lAttribute == kColumnIdentity)
        fail(
            hosterr::BadDefinition, op,
            fmt::format("Die Identitätsspalte '{}' kann nur mit ihrer Tabelle entstehen", c.sName));
      list += (list.empty() ? "" : ", ") + columnSql(table, c, op);
    }
    for (const auto& c : columns)
      if (auto existing = tsql::Catalogue(*db_).column(table, c.sName))
        fail(hosterr::ColumnExists, op,
             fmt::format("Die Spalte '{}' der Tabelle '{}' existiert bereits", existing->name,
                         table));
    raiseStatusDetailInformation(fmt::format("Tabelle {}: Spalten werden hinzugefügt", table));
    inTransaction(*db_, [&] {
      db_->execute(fmt::format("ALTER TABLE {} ADD {}", sql::bracket(table), list));
      for (const auto& c : columns) meta_.column(table, c);
    });
  });
}

void HostDatabase::gSetColumnDefault(const std::string& sTable, const std::string& sColumn,
                                     const std::string& sDefault) {
  withContext("gSetColumnDefault", [&] {
    constexpr const char* op = "gSetColumnDefault";
    const std::string table = existingTable(sTable, op);
    const std::string column = existingColumn(table, sColumn, op);
    auto current = db_->execute(
        fmt::format("SELECT d.name FROM sys.default_constraints d INNER JOIN sys.columns c "
                    "ON c.object_id = d.parent_object_id AND c.column_id = d.parent_column_id "
                    "WHERE d.parent_object_id = OBJECT_ID({}) AND c.name = {}",
                    sql::literal(table), sql::literal(column)));
    raiseStatusDetailInformation(
        fmt::format("Tabelle {}: Standardwert von {} wird gesetzt", table, column));
    inTransaction(*db_, [&] {
      // Rows that existed when the column was added hold its value only through the default;
      // writing the values into the rows first keeps them when the default changes.
      db_->execute(
          fmt::format("UPDATE {0} SET {1} = {1}", sql::bracket(table), sql::bracket(column)));
      if (!current.empty())
        for (const auto& row : current[0].rows)
          db_->execute(fmt::format("ALTER TABLE {} DROP CONSTRAINT {}", sql::bracket(table),
                                   sql::bracket(row[0].text)));
      if (!isBlank(sDefault))
        db_->execute(fmt::format("ALTER TABLE {} ADD CONSTRAINT {} DEFAULT ({}) FOR {}",
                                 sql::bracket(table), sql::bracket(sql::defaultName(table, column)),
                                 sDefault, sql::bracket(column)));
      meta_.setDefault(table, column, sDefault);
    });
  });
}

void HostDatabase::gCreateIndex(const std::string& sTable,
                                const std::vector<DBUIndexColumn>& columns, int32_t lIndexType) {
  withContext("gCreateIndex", [&] {
    constexpr const char* op = "gCreateIndex";
    const std::string table = existingTable(sTable, op);
    if (columns.empty())
      fail(hosterr::BadDefinition, op,
           fmt::format("Keine Indexspalten für die Tabelle '{}'", table));
    std::vector<DBUIndexColumn> cols;
    for (const auto& c : columns) {
      if (c.lOrder != 0 && c.lOrder != 1)
        fail(hosterr::BadDefinition, op,
             fmt::format("Ungültige Sortierung {} der Indexspalte '{}'", c.lOrder, c.sName));
      cols.push_back(DBUIndexColumn{existingColumn(table, c.sName, op), c.lOrder});
    }
    const auto names = namesOf(cols);
    if (lIndexType == kIndexPrimaryKey) {
      const std::string name = sql::primaryKeyName(table);
      const auto key = tsql::Catalogue(*db_).primaryKey(table);
      // A key the table got with its identity column only needs its catalogue entry.
      const bool keyInPlace = tsql::sameColumns(key, names);
      if (!key.empty() && (!keyInPlace || meta_.hasIndex(table, name)))
        fail(hosterr::IndexExists, op,
             fmt::format("Die Tabelle '{}' hat bereits einen Primärschlüssel", table));
      raiseStatusDetailInformation(fmt::format("Tabelle {}: Primärschlüssel wird erstellt", table));
      // A new key rewrites the table's rows, which the database does only outside a transaction
      // when other tables refer to this one; a run that stops between the two steps is completed
      // by the next, which finds the key in place.
      if (!keyInPlace)
        db_->execute(fmt::format("ALTER TABLE {} ADD CONSTRAINT {} PRIMARY KEY ({})",
                                 sql::bracket(table), sql::bracket(name), columnList(cols, true)));
      inTransaction(*db_, [&] { meta_.index(table, name, cols, kIndexPrimaryKey, "Primärindex"); });
      return;
    }
    if (lIndexType != kIndexUnique && lIndexType != 1)
      fail(hosterr::BadDefinition, op, fmt::format("Unbekannter Indextyp {}", lIndexType));
    const bool unique = lIndexType == kIndexUnique;
    const std::string name =
        unique ? sql::uniqueIndexName(table, names) : sql::indexName(table, names);
    for (const auto& existing : tsql::Catalogue(*db_).indexes(table))
      if (sql::sameName(existing.name, name) ||
          (existing.unique == unique && tsql::sameColumns(existing.columns, names)))
        fail(
            hosterr::IndexExists, op,
            fmt::format("Der Index '{}' der Tabelle '{}' existiert bereits", existing.name, table));
    raiseStatusDetailInformation(fmt::format("Tabelle {}: Index {} wird erstellt", table, name));
    inTransaction(*db_, [&] {
      db_->execute(fmt::format("CREATE {}INDEX {} ON {} ({})", unique ? "UNIQUE " : "",
                               sql::bracket(name), sql::bracket(table), columnList(cols, true)));
      meta_.index(table, name, cols, lIndexType, unique ? "Eindeutiger Index" : "Index");
    });
  });
}

void HostDatabase::gCreateRelation(const std::string& sMasterTable, const std::string& sDetailTable,
                                   const std::string& sMasterColumn,
                                   const std::string& sDetailColumn, int32_t lRelationType) {
  withContext("gCreateRelation", [&] {
    constexpr const char* op = "gCreateRelation";
    const char* onDelete = onDeleteClause(lRelationType);
    if (!onDelete)
      fail(hosterr::BadDefinition, op, fmt::format("Unbekannter Relationstyp {}", lRelationType));
    const std::string master = existingTable(sMasterTable, op);
    const std::string detail = existingTable(sDetailTable, op);
    const std::string masterColumn = existingColumn(master, sMasterColumn, op);
    const std::string detailColumn = existingColumn(detail, sDetailColumn, op);
    for (const auto& fk : tsql::Catalogue(*db_).foreignKeys(detail))
      if (sql::sameName(fk.masterTable, master) &&
          tsql::sameColumns(fk.detailColumns, {detailColumn}) &&
          tsql::sameColumns(fk.masterColumns, {masterColumn}))
        fail(hosterr::RelationState, op,
             fmt::format("Die Relation von {}.{} auf {}.{} existiert bereits", detail, detailColumn,
                         master, masterColumn));
    bool masterIsKey = tsql::sameColumns(tsql::Catalogue(*db_).primaryKey(master), {masterColumn});
    for (const auto& index : tsql::Catalogue(*db_).indexes(master))
      masterIsKey =
          masterIsKey || (index.unique && tsql::sameColumns(index.columns, {masterColumn}));
    if (!masterIsKey)
      fail(hosterr::MasterNotKey, op,
           fmt::format("Die Spalte {}.{} ist weder Primärschlüssel noch eindeutig", master,
                       masterColumn));
    if (lRelationType == 6 && tsql::Catalogue(*db_).column(detail, detailColumn)->notNull)
      fail(hosterr::BadDefinition, op,
           fmt::format("Relationstyp 6 braucht eine Spalte, die NULL erlaubt: {}.{}", detail,
                       detailColumn));
    const std::string name = sql::relationName(master, detail, masterColumn, detailColumn);
    raiseStatusDetailInformation(
        fmt::format("Tabelle {}: Relation zu {} wird erstellt", detail, master));
    inTransaction(*db_, [&] {
      db_->execute(fmt::format(
          "ALTER TABLE {} WITH CHECK ADD CONSTRAINT {} FOREIGN KEY ({}) REFERENCES {} ({}){}",
          sql::bracket(detail), sql::bracket(name), sql::bracket(detailColumn),
          sql::bracket(master), sql::bracket(masterColumn), onDelete));
      meta_.relation(name, master, detail, masterColumn, detailColumn, lRelationType);
    });
  });
}

void HostDatabase::gDropRelation(const std::string& sMasterTable, const std::string& sDetailTable,
                                 const std::string& sMasterColumn,
                                 const std::string& sDetailColumn) {
  withContext("gDropRelation", [&] {
    constexpr const char* op = "gDropRelation";
    const std::string master = existingTable(sMasterTable, op);
    const std::string detail = existingTable(sDetailTable, op);
    const std::string masterColumn = existingColumn(master, sMasterColumn, op);
    const std::string detailColumn = existingColumn(detail, sDetailColumn, op);
    bool present = false;
    for (const auto& fk : tsql::Catalogue(*db_).foreignKeys(detail))
      present = present || (sql::sameName(fk.masterTable, master) &&
                            tsql::sameColumns(fk.detailColumns, {detailColumn}) &&
                            tsql::sameColumns(fk.masterColumns, {masterColumn}));
    if (!present)
      fail(hosterr::RelationState, op,
           fmt::format("Es gibt keine Relation von {}.{} auf {}.{}", detail, detailColumn, master,
                       masterColumn));
    const std::string name =
        meta_.relationName(master, detail, masterColumn, detailColumn)
            .value_or(sql::relationName(master, detail, masterColumn, detailColumn));
    raiseStatusDetailInformation(
        fmt::format("Tabelle {}: Relation zu {} wird entfernt", detail, master));
    inTransaction(*db_, [&] {
      db_->execute(fmt::format("ALTER TABLE {} DROP CONSTRAINT {}", sql::bracket(detail),
                               sql::bracket(name)));
      meta_.dropRelation(name);
    });
  });
}

void HostDatabase::gRecordBuild(const std::string& sVersion, const std::string& sTag) {
  withContext("gRecordBuild", [&] {
    static const std::regex dotted(R"(\d{1,5}\.\d{2}\.\d{1,2})");
    if (!std::regex_match(sVersion, dotted))
      com::raise(com::err::InvalidCall, std::string("updatehost.") + kObject + ".gRecordBuild",
                 fmt::format("Keine Versionsangabe: '{}'", sVersion));
    if (sTag.size() > 20)
      com::raise(com::err::InvalidCall, std::string("updatehost.") + kObject + ".gRecordBuild",
                 fmt::format("Kennung zu lang: '{}'", sTag));
    db_->execute(fmt::format("INSERT INTO dbo.tSysDBBuilds (dcVersion, dcTag) VALUES ({}, {})",
                             sql::literal(sVersion), sql::literal(sTag)));
  });
}

}  // namespace updatehost
