#pragma once
// DBUDatabase: the update host's database object. Update modules run every statement and every
// structural change through it; it reports its own progress through four events.
//
// Every operation raises a com::Error (the database's number and description) when it fails; it
// never returns an error. Numbers the update modules treat specially:
//   -2147217908 (0x80040E0C)  empty command text; the SQL area passes it over
//   50500, 50503, 50504, 50016  a structural change that is already there or cannot be made;
//                               some structural migration steps pass them over
//   50006                      a failed insert of the tax-form template; that step passes it over
// Texts are UTF-8; SQL texts are T-SQL and may hold several statements separated by CR LF.
#include <memory>
#include <string>
#include <vector>

#include "com/events.h"
#include "com/members.h"
#include "updatehost/records.h"

namespace updatehost {

inline constexpr const char* kDBUDatabaseProgId = "updatehost.DBUDatabase";

inline constexpr int32_t kErrEmptyCommand = static_cast<int32_t>(0x80040E0C);  // -2147217908

// The events of DBUDatabase; every area updater of a module handles them.
class DBUDatabaseEvents {
 public:
  virtual ~DBUDatabaseEvents() = default;
  virtual void StatusInitialize(int32_t lMaxValue) = 0;
  virtual void StatusUpdate() = 0;
  virtual void StatusInformation(const std::string& sInformation) = 0;
  virtual void StatusDetailInformation(const std::string& sInformation) = 0;
};

class DBUDatabase : public com::Object {
 public:
  // Runs the SQL text.
  virtual void gExecute(const std::string& sSQL) = 0;
  // True when the SELECT returns at least one row.
  virtual bool gbRecordExists(const std::string& sSQL) = 0;
  // First column of the first row; Empty when no row comes back.
  virtual com::Variant gvntGetValue(const std::string& sSQL) = 0;
  // Empty when no row comes back, else a two-dimensional array indexed (column, row), both lower
  // bounds 0; callers walk the rows from LBound to UBound of dimension 2.
  virtual com::Variant gvntGetRows(const std::string& sSQL) = 0;
  virtual bool gbColumnExists(const std::string& sTable, const std::string& sColumn) = 0;
  // Highest value of the column (0 for an empty table); callers insert with that value + 1.
  virtual int32_t glMaxValue(const std::string& sTable, const std::string& sColumn) = 0;
  // Called once after rows with key values chosen by the caller were inserted into the table.
  virtual void gSyncKeyCounter(const std::string& sTable) = 0;
  // A date literal that can be pasted into an INSERT; callers pass bWithTime = False.
  virtual std::string gsSQLDate(com::DateValue dtDate, bool bWithTime) = 0;
  // Creates the table, its columns and their metadata.
  virtual void gCreateTable(const std::string& sTable, const std::string& sDescription,
                            const std::vector<DBUColumnDef>& columns) = 0;
  // Adds the columns with their metadata.
  virtual void gAddColumns(const std::string& sTable, const std::vector<DBUColumnDef>& columns) = 0;
  // Replaces the column's default by the SQL text.
  virtual void gSetColumnDefault(const std::string& sTable, const std::string& sColumn,
                                 const std::string& sDefault) = 0;
  // lIndexType: kIndexPrimaryKey or kIndexUnique.
  virtual void gCreateIndex(const std::string& sTable, const std::vector<DBUIndexColumn>& columns,
                            int32_t lIndexType) = 0;
  // Creates the foreign key from the detail column to the master column.
  virtual void gCreateRelation(const std::string& sMasterTable, const std::string& sDetailTable,
                               const std::string& sMasterColumn, const std::string& sDetailColumn,
                               int32_t lRelationType) = 0;
  virtual void gDropRelation(const std::string& sMasterTable, const std::string& sDetailTable,
                             const std::string& sMasterColumn,
                             const std::string& sDetailColumn) = 0;
  // Records a completed intermediate build: the dotted version ("21.02.3") and a tag ("2x3").
  virtual void gRecordBuild(const std::string& sVersion, const std::string& sTag) = 0;

  // Receivers hand their sink here; the database object holds it weakly.
  com::EventSource<DBUDatabaseEvents>& events() { return events_; }

  std::string typeName() const override { return "DBUDatabase"; }
  const com::MemberTable& members() const override;

 protected:
  void raiseStatusInitialize(int32_t lMaxValue) {
    events_.fire([&](DBUDatabaseEvents& s) { s.StatusInitialize(lMaxValue); });
  }
  void raiseStatusUpdate() {
    events_.fire([](DBUDatabaseEvents& s) { s.StatusUpdate(); });
  }
  void raiseStatusInformation(const std::string& sInformation) {
    events_.fire([&](DBUDatabaseEvents& s) { s.StatusInformation(sInformation); });
  }
  void raiseStatusDetailInformation(const std::string& sInformation) {
    events_.fire([&](DBUDatabaseEvents& s) { s.StatusDetailInformation(sInformation); });
  }

 private:
  com::EventSource<DBUDatabaseEvents> events_;
};

inline const com::MemberTable& DBUDatabase::members() const {
  using com::Args;
  using com::fromVariant;
  using com::requiredArg;
  using com::Variant;
  using D = DBUDatabase;
  auto text = [](Args a, size_t i) { return fromVariant<std::string>(requiredArg(a, i)); };
  auto number = [](Args a, size_t i) { return fromVariant<int32_t>(requiredArg(a, i)); };
  static const com::MemberTable table(
      "DBUDatabase",
      {
          com::sub<D>("gExecute", [=](D& d, Args a) { d.gExecute(text(a, 0)); }),
          com::method<D>("gbRecordExists",
                         [=](D& d, Args a) { return Variant(d.gbRecordExists(text(a, 0))); }),
          com::method<D>("gvntGetValue", [=](D& d, Args a) { return d.gvntGetValue(text(a, 0)); }),
          com::method<D>("gvntGetRows", [=](D& d, Args a) { return d.gvntGetRows(text(a, 0)); }),
          com::method<D>(
              "gbColumnExists",
              [=](D& d, Args a) { return Variant(d.gbColumnExists(text(a, 0), text(a, 1))); }),
          com::method<D>(
              "glMaxValue",
              [=](D& d, Args a) { return Variant(d.glMaxValue(text(a, 0), text(a, 1))); }),
          com::sub<D>("gSyncKeyCounter", [=](D& d, Args a) { d.gSyncKeyCounter(text(a, 0)); }),
          com::method<D>("gsSQLDate",
                         [](D& d, Args a) {
                           return Variant(
                               d.gsSQLDate(fromVariant<com::DateValue>(requiredArg(a, 0)),
                                           fromVariant<bool>(requiredArg(a, 1))));
                         }),
          com::sub<D>("gCreateTable",
                      [=](D& d, Args a) {
                        d.gCreateTable(text(a, 0), text(a, 1),
                                       columnDefsFromVariant(requiredArg(a, 2)));
                      }),
          com::sub<D>("gAddColumns",
                      [=](D& d, Args a) {
                        d.gAddColumns(text(a, 0), columnDefsFromVariant(requiredArg(a, 1)));
                      }),
          com::sub<D>(
              "gSetColumnDefault",
              [=](D& d, Args a) { d.gSetColumnDefault(text(a, 0), text(a, 1), text(a, 2)); }),
          com::sub<D>("gCreateIndex",
                      [=](D& d, Args a) {
                        d.gCreateIndex(text(a, 0), indexColumnsFromVariant(requiredArg(a, 1)),
                                       number(a, 2));
                      }),
          com::sub<D>("gCreateRelation",
                      [=](D& d, Args a) {
                        d.gCreateRelation(text(a, 0), text(a, 1), text(a, 2), text(a, 3),
                                          number(a, 4));
                      }),
          com::sub<D>("gDropRelation",
                      [=](D& d, Args a) {
                        d.gDropRelation(text(a, 0), text(a, 1), text(a, 2), text(a, 3));
                      }),
          com::sub<D>("gRecordBuild",
                      [=](D& d, Args a) { d.gRecordBuild(text(a, 0), text(a, 1)); }),
      });
  return table;
}

}  // namespace updatehost
