#pragma once
// DBUDatabase on the embedded database: statements and queries go through the T-SQL layer;
// structural changes check the database's own catalogue first, raise the host's error numbers
// (host_errors.h) when the change is already there or cannot be made, make the change and its
// catalogue entries in one transaction, and report it as a detail line (StatusDetailInformation).
//
// The progress events StatusInitialize and StatusUpdate and the information line are never
// raised: the update driver owns the progress range of a build and its information line, and a
// range of the database object's own would reset the build's progress bar.
//
// Relation types: 1 normal (a master row with details cannot be deleted), 4 delete cascade,
// 6 set null (the details stay and lose their reference; the detail column must allow NULL).
// Index types: 1 index, 2 primary key (PK_<table>), 3 unique index (UQ_<table>_<columns>);
// DBUIndexColumn::lOrder 0 ascending, 1 descending.
#include <memory>

#include "metadata.h"
#include "tsql/database.h"
#include "updatehost/dbudatabase.h"

namespace updatehost {

class HostDatabase final : public DBUDatabase {
 public:
  explicit HostDatabase(std::shared_ptr<tsql::Database> db);

  tsql::Database& database() { return *db_; }

  void gExecute(const std::string& sSQL) override;
  bool gbRecordExists(const std::string& sSQL) override;
  com::Variant gvntGetValue(const std::string& sSQL) override;
  com::Variant gvntGetRows(const std::string& sSQL) override;
  bool gbColumnExists(const std::string& sTable, const std::string& sColumn) override;
  int32_t glMaxValue(const std::string& sTable, const std::string& sColumn) override;
  void gSyncKeyCounter(const std::string& sTable) override;
  std::string gsSQLDate(com::DateValue dtDate, bool bWithTime) override;
  void gCreateTable(const std::string& sTable, const std::string& sDescription,
                    const std::vector<DBUColumnDef>& columns) override;
  void gAddColumns(const std::string& sTable, const std::vector<DBUColumnDef>& columns) override;
  void gSetColumnDefault(const std::string& sTable, const std::string& sColumn,
                         const std::string& sDefault) override;
  void gCreateIndex(const std::string& sTable, const std::vector<DBUIndexColumn>& columns,
                    int32_t lIndexType) override;
  void gCreateRelation(const std::string& sMasterTable, const std::string& sDetailTable,
                       const std::string& sMasterColumn, const std::string& sDetailColumn,
                       int32_t lRelationType) override;
  void gDropRelation(const std::string& sMasterTable, const std::string& sDetailTable,
                     const std::string& sMasterColumn, const std::string& sDetailColumn) override;
  void gRecordBuild(const std::string& sVersion, const std::string& sTag) override;

 private:
  // The table's name as the database spells it; 50501 when it does not exist.
  std::string existingTable(const std::string& table, const char* operation);
  // The column's name as the database spells it; 50502 when it does not exist.
  std::string existingColumn(const std::string& table, const std::string& column,
                             const char* operation);
  std::shared_ptr<tsql::Database> db_;
  Metadata meta_;
};

}  // namespace updatehost
