#include "recording_database.h"

#include <fmt/format.h>

#include "com/convert.h"

namespace dbpatch::testing {

using com::Variant;

com::Variant rowsOf(const std::vector<std::vector<com::Variant>>& rows) {
  com::Array a({com::bounds(0, static_cast<int32_t>(rows[0].size()) - 1),
                com::bounds(0, static_cast<int32_t>(rows.size()) - 1)});
  for (int32_t r = 0; r < static_cast<int32_t>(rows.size()); ++r)
    for (int32_t c = 0; c < static_cast<int32_t>(rows[r].size()); ++c) a.cell(c, r) = rows[r][c];
  return com::Variant(std::move(a));
}

std::string RecordingDatabase::key(const std::string& table, const std::string& column) {
  return com::lowerCase(table) + "." + com::lowerCase(column);
}

com::Variant RecordingDatabase::answerOf(const std::string& sql) const {
  auto it = answers_.find(sql);
  return it == answers_.end() ? Variant() : it->second;
}

void RecordingDatabase::addColumn(const std::string& table, const std::string& column) {
  columns_.insert(key(table, column));
}

void RecordingDatabase::setMaxValue(const std::string& table, const std::string& column,
                                    int32_t value) {
  maxValues_[key(table, column)] = value;
}

void RecordingDatabase::fireStatusInitialize(int32_t lMaxValue) {
  recordEvent("StatusInitialize", {Variant(lMaxValue)});
  raiseStatusInitialize(lMaxValue);
}
void RecordingDatabase::fireStatusUpdate() {
  recordEvent("StatusUpdate", {});
  raiseStatusUpdate();
}
void RecordingDatabase::fireStatusInformation(const std::string& s) {
  recordEvent("StatusInformation", {Variant(s)});
  raiseStatusInformation(s);
}
void RecordingDatabase::fireStatusDetailInformation(const std::string& s) {
  recordEvent("StatusDetailInformation", {Variant(s)});
  raiseStatusDetailInformation(s);
}

void RecordingDatabase::gExecute(const std::string& sSQL) { record("gExecute", {Variant(sSQL)}); }

bool RecordingDatabase::gbRecordExists(const std::string& sSQL) {
  record("gbRecordExists", {Variant(sSQL)});
  const Variant a = answerOf(sSQL);
  if (a.isEmpty()) return false;
  return a.type() == com::VarType::Boolean ? a.boolValue() : true;
}

Variant RecordingDatabase::gvntGetValue(const std::string& sSQL) {
  record("gvntGetValue", {Variant(sSQL)});
  return answerOf(sSQL);
}

Variant RecordingDatabase::gvntGetRows(const std::string& sSQL) {
  record("gvntGetRows", {Variant(sSQL)});
  return answerOf(sSQL);
}

bool RecordingDatabase::gbColumnExists(const std::string& sTable, const std::string& sColumn) {
  record("gbColumnExists", {Variant(sTable), Variant(sColumn)});
  return columns_.contains(key(sTable, sColumn));
}

int32_t RecordingDatabase::glMaxValue(const std::string& sTable, const std::string& sColumn) {
  record("glMaxValue", {Variant(sTable), Variant(sColumn)});
  auto it = maxValues_.find(key(sTable, sColumn));
  return it == maxValues_.end() ? 0 : it->second;
}

void RecordingDatabase::gSyncKeyCounter(const std::string& sTable) {
  record("gSyncKeyCounter", {Variant(sTable)});
}

std::string RecordingDatabase::gsSQLDate(com::DateValue dtDate, bool bWithTime) {
  record("gsSQLDate", {Variant(dtDate), Variant(bWithTime)});
  const com::DateParts d = com::dateParts(dtDate.days);
  return fmt::format("'{:02}.{:02}.{:04}'", d.day, d.month, d.year);
}

void RecordingDatabase::gCreateTable(const std::string& sTable, const std::string& sDescription,
                                     const std::vector<updatehost::DBUColumnDef>& columns) {
  record("gCreateTable", {Variant(sTable), Variant(sDescription), updatehost::toVariant(columns)});
  for (const auto& c : columns) addColumn(sTable, c.sName);
}

void RecordingDatabase::gAddColumns(const std::string& sTable,
                                    const std::vector<updatehost::DBUColumnDef>& columns) {
  record("gAddColumns", {Variant(sTable), updatehost::toVariant(columns)});
  for (const auto& c : columns) addColumn(sTable, c.sName);
}

void RecordingDatabase::gSetColumnDefault(const std::string& sTable, const std::string& sColumn,
                                          const std::string& sDefault) {
  record("gSetColumnDefault", {Variant(sTable), Variant(sColumn), Variant(sDefault)});
}

void RecordingDatabase::gCreateIndex(const std::string& sTable,
                                     const std::vector<updatehost::DBUIndexColumn>& columns,
                                     int32_t lIndexType) {
  record("gCreateIndex", {Variant(sTable), updatehost::toVariant(columns), Variant(lIndexType)});
}

void RecordingDatabase::gCreateRelation(const std::string& sMasterTable,
                                        const std::string& sDetailTable,
                                        const std::string& sMasterColumn,
                                        const std::string& sDetailColumn, int32_t lRelationType) {
  record("gCreateRelation", {Variant(sMasterTable), Variant(sDetailTable), Variant(sMasterColumn),
                             Variant(sDetailColumn), Variant(lRelationType)});
}

void RecordingDatabase::gDropRelation(const std::string& sMasterTable,
                                      const std::string& sDetailTable,
                                      const std::string& sMasterColumn,
                                      const std::string& sDetailColumn) {
  record("gDropRelation", {Variant(sMasterTable), Variant(sDetailTable), Variant(sMasterColumn),
                           Variant(sDetailColumn)});
}

void RecordingDatabase::gRecordBuild(const std::string& sVersion, const std::string& sTag) {
  record("gRecordBuild", {Variant(sVersion), Variant(sTag)});
}

}  // namespace dbpatch::testing
