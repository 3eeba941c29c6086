#pragma once
// A recording DBUDatabase: records every call, answers queries from a prepared table (SQL text ->
// value), keeps a set of existing columns that gCreateTable and gAddColumns extend, and raises
// its four events when a test asks.
#include <map>
#include <set>

#include "recorder.h"
#include "updatehost/dbudatabase.h"

namespace dbpatch::testing {

// An answer of gvntGetRows: a (column, row) array holding the rows given.
com::Variant rowsOf(const std::vector<std::vector<com::Variant>>& rows);

class RecordingDatabase : public updatehost::DBUDatabase, public Recorder {
 public:
  explicit RecordingDatabase(std::shared_ptr<CallLog> log)
      : Recorder("DBUDatabase", std::move(log)) {}

  // The answer of gvntGetValue and gvntGetRows for exactly this SQL text; gbRecordExists is True
  // when the answer is neither Empty nor False. Unprepared queries answer Empty.
  void answer(const std::string& sql, com::Variant value) { answers_[sql] = std::move(value); }
  void addColumn(const std::string& table, const std::string& column);
  void setMaxValue(const std::string& table, const std::string& column, int32_t value);

  void fireStatusInitialize(int32_t lMaxValue);
  void fireStatusUpdate();
  void fireStatusInformation(const std::string& s);
  void fireStatusDetailInformation(const std::string& s);

  void gExecute(const std::string& sSQL) override;
  bool gbRecordExists(const std::string& sSQL) override;
  com::Variant gvntGetValue(const std::string& sSQL) override;
  com::Variant gvntGetRows(const std::string& sSQL) override;
  bool gbColumnExists(const std::string& sTable, const std::string& sColumn) override;
  int32_t glMaxValue(const std::string& sTable, const std::string& sColumn) override;
  void gSyncKeyCounter(const std::string& sTable) override;
  std::string gsSQLDate(com::DateValue dtDate, bool bWithTime) override;
  void gCreateTable(const std::string& sTable, const std::string& sDescription,
                    const std::vector<updatehost::DBUColumnDef>& columns) override;
  void gAddColumns(const std::string& sTable,
                   const std::vector<updatehost::DBUColumnDef>& columns) override;
  void gSetColumnDefault(const std::string& sTable, const std::string& sColumn,
                         const std::string& sDefault) override;
  void gCreateIndex(const std::string& sTable,
                    const std::vector<updatehost::DBUIndexColumn>& columns,
                    int32_t lIndexType) override;
  void gCreateRelation(const std::string& sMasterTable, const std::string& sDetailTable,
                       const std::string& sMasterColumn, const std::string& sDetailColumn,
                       int32_t lRelationType) override;
  void gDropRelation(const std::string& sMasterTable, const std::string& sDetailTable,
                     const std::string& sMasterColumn, const std::string& sDetailColumn) override;
  void gRecordBuild(const std::string& sVersion, const std::string& sTag) override;

 private:
  static std::string key(const std::string& table, const std::string& column);
  com::Variant answerOf(const std::string& sql) const;

  std::map<std::string, com::Variant> answers_;
  std::set<std::string> columns_;
  std::map<std::string, int32_t> maxValues_;
};

}  // namespace dbpatch::testing
