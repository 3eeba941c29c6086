#pragma once
// DataObject: the template shared by every master-data class. It is at once a query (the
// selectors of the class), a buffered cursor over the result of its own record set, and the
// current record (the row the cursor stands on, copied into the class's typed properties).
//
// How a class plugs in:
//   class OIExampleClass final : public dataobjects::DataObject {
//    public:
//     OIExampleClass() : DataObject(kTraits()) { /* the class's own defaults */ }
//     const com::MemberTable& members() const override;   // built with dataobjects::memberTable
//    private:
//     static const ClassTraits& kTraits();  // name, program file, generation, assembly form...
//     void initSQL() override;       // fills msSelect, msFrom and (by mode) msWhere,
//                                    //   msDefaultOrder, msGroupBy; the template assembles
//     const ColumnTable* columnTable() const override;  // its columns (columns.h), by mode;
//                                    //   row read and write, markers, access by name and the
//                                    //   key and property lists follow from it
//     void checkEditAllowed(std::string_view operation) override;     // refusal by mode
//   };
// Everything else (creation and destruction, the cursor, the status check, the key-only step,
// the statement parts and their assembly, name markers, filters and orders, editing,
// transactions, access by name, the error routine of each generation, the OIInterfaceClass
// twins) is the template's and is not written again in a class. A class reports failures of its
// own steps with guarded("label", [&] { ... }) and raises its own errors with
// dataobjects::raiseOwn (errors.h); the error routine is the shared bserrorhandling module.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/object.h"
#include "dataobjects/auxiliary.h"
#include "dataobjects/classtraits.h"
#include "dataobjects/columns.h"
#include "dataobjects/errors.h"
#include "rowsetcore/oiinterface.h"
#include "rowsetcore/recordset.h"
#include "rowsetcore/trace.h"

namespace dataobjects {

class DataObject : public com::Object, public virtual rowsetcore::OIInterfaceClass {
 public:
  ~DataObject() override;
  DataObject(const DataObject&) = delete;
  DataObject& operator=(const DataObject&) = delete;

  std::string typeName() const override { return traits_.className; }

  // ---- OIInterfaceClass (cursor flags, cursor, access by name, editing) ----
  bool pbBOF() override { return mbBOF; }
  void pbBOF(bool value) override { mbBOF = value; }
  bool pbEOF() override { return mbEOF; }
  void pbEOF(bool value) override { mbEOF = value; }
  bool pbMatch() override { return mbMatch; }
  void pbMatch(bool value) override { mbMatch = value; }
  bool pbNoRecord() override { return mbNoRecord; }
  void pbNoRecord(bool value) override { mbNoRecord = value; }
  int32_t plAbsolutePosition() override;
  int32_t plCount() override;
  com::Variant pvGetKeys() override;
  com::Variant pvGetProperties() override;
  com::Variant pvProperty(std::string& sProperty) override;
  void pvProperty(std::string& sProperty, const com::Variant& value) override;
  void gClearProperties() override;
  void gCloseSet() override;
  void gDelete(com::Variant* vntID = nullptr) override;
  void gEdit() override;
  void gFind(int32_t& lAction, std::string& sCondition, bool& bRead) override;
  void gMove(int32_t& lAction, bool& bRead) override;
  void gMoveRelative(int32_t& lPosition, bool& bRead) override;
  void gNew() override;
  void gOpenSet(bool& bRead, com::Variant* vntNullFlag = nullptr) override;
  void gRefreshSet(bool& bRead) override;
  void gSetFilter(std::string& sFilter, bool& bFilterAdd) override;
  void gSetOrder(std::string& sSortOrder) override;
  void gTransaction(int32_t& lAction) override;

  // ---- published outside the interface ----
  int32_t plID() const;       // key of the current row
  void plID(int32_t value);   // stores the key into column 0 of the current row
  double pdtMinDate() const;  // smallest date of the database (days)
  double pdtMaxDate() const;  // largest date of the database (days)
  void gInitRecord();
  void gSetFilterForGroupBy(std::string& sFilter, bool& bFilterAdd);
  std::string gsLikeOperator(int32_t lSearch) const;
  std::string gsConvertForLike(const std::string& sData);
  com::Variant gvntConvertDate(double dtDatum, bool bForUpdateFields) const;

  // Value-taking conveniences for early-bound callers (the interface takes references).
  void openSet(bool bRead = true) { gOpenSet(bRead); }
  void move(int32_t lAction, bool bRead = true) { gMove(lAction, bRead); }
  void setFilter(std::string sFilter, bool bFilterAdd) { gSetFilter(sFilter, bFilterAdd); }
  void setOrder(std::string sSortOrder) { gSetOrder(sSortOrder); }

  // The last composed statement (what the record set was given).
  const std::string& statement() const { return msSQL; }
  const ClassTraits& traits() const { return traits_; }

 protected:
  explicit DataObject(const ClassTraits& traits);

  // ---- what a class supplies ----
  // Composition step: fills msSelect and msFrom and, by mode and selectors, msWhere,
  // msDefaultOrder and msGroupBy. Runs on every gOpenSet before the assembly.
  virtual void initSQL() = 0;
  // The column table of the current mode (columns.h); the hooks below derive from it. nullptr:
  // the class writes its hooks by hand.
  virtual const ColumnTable* columnTable() const { return nullptr; }
  // Reads column(c) of the current row into the typed properties (after the key-only step).
  virtual void readRow();
  // Writes the typed properties into the current row with setColumn (never column 0).
  virtual void writeRow();
  // Column expression for a property name in a filter or order text; nullopt when unknown.
  virtual std::optional<std::string> columnFor(const std::string& name);
  // Name tables of pvProperty; no hit falls through to the template part ("plID"/"ID").
  virtual std::optional<com::Variant> readByName(const std::string& name);
  virtual bool writeByName(const std::string& name, const com::Variant& value);
  // Key and property lists: `list` holds "ID" (or "plID"); the class appends (or replaces).
  virtual void listKeys(std::vector<com::Variant>& list);
  virtual void listProperties(std::vector<com::Variant>& list);
  // Called first by gNew, gEdit and gDelete with their name; a class refuses by raising.
  virtual void checkEditAllowed(std::string_view operation) {}
  // The operation name of the row read in error lines; asked when readRow has failed, so that
  // a class that numbers the steps of its read can name the one that failed.
  virtual std::string rowReadLabel() const { return "mUpdateProperties"; }

  // ---- helpers for classes ----
  // Value of column `c` of the current row (error 9 outside the buffer).
  const com::Variant& column(int32_t c) const;
  void setColumn(int32_t c, com::Variant value);
  // Runs `body`; an error passing through gets this class's context line for `operation`
  // (the error routine of its generation). `onError(com::Error&)`, where given, is the
  // handler's own step first (clean-up, an addition to the description).
  template <class F>
  decltype(auto) guarded(std::string_view operation, F&& body) const {
    return routine_.run(operation, std::forward<F>(body));
  }
  template <class F, class G>
  decltype(auto) guarded(std::string_view operation, F&& body, G&& onError) const {
    return routine_.run(operation, std::forward<F>(body), std::forward<G>(onError));
  }
  const bs::ErrorRoutine& errorRoutine() const { return routine_; }
  // The fallback of a class's column table: raises 50099 "unbekannte Property [name]" with
  // its own "msRemapProperty" line (the older generation calls it from its table look-up).
  [[noreturn]] void unknownColumn(const std::string& name);
  // Translates the name markers of a filter or order text (with "msRemapProperties").
  std::string msRemapProperties(std::string text);
  // The select list of the column table of the current mode.
  std::string selectList() const;
  // Opens this object's set with `filter` (with or without the class's own condition, as
  // gSetFilter takes it), hands `body` the open set and closes it again, also when the filter,
  // the open or `body` fail (a failure of that close gives way to the error on its way).
  template <class F>
  auto withSet(std::string filter, bool filterAdd, F&& body) {
    try {
      setFilter(std::move(filter), filterAdd);
      openSet(true);
      auto result = body();
      gCloseSet();
      return result;
    } catch (...) {
      closeQuietly(*this);
      throw;
    }
  }

  // ---- state (names as the data objects have always called them) ----
  std::shared_ptr<rowsetcore::RecordSetClass700> moRecordSet;
  com::Variant mvntDbInfo;
  std::shared_ptr<rowsetcore::Trace> moTrace;
  int32_t mlTraceFlags = 0;
  com::Variant mvntRows;  // (column, row), column 0 the key
  int32_t mlColBound = 0;
  int32_t mlRow = 0;
  int32_t mlRowCount = 0;
  int32_t mlStatus = 0;
  bool mbOpen = false;
  bool mbRead = false;
  bool mvntNullFlag = false;
  bool mbBOF = false, mbEOF = false, mbMatch = false, mbNoRecord = false;
  // Rows of the service's last block that the key-only step dropped before and after the row
  // it kept: the service still stands on the last row of that block. 0 after every refill.
  int32_t mlDroppedBefore = 0;
  int32_t mlDroppedAfter = 0;
  // The row column the row read of the column table is at: a class that numbers the steps of
  // its read names the failed one with it.
  int32_t mlReadColumn = 0;
  // The current row was deleted: the rows after it have moved up by one in the service's set.
  bool mbRowRemoved = false;

  std::string msSelect, msFrom, msWhere, msDefaultOrder, msGroupBy;
  std::string msFilter, msOrder, msGroupFilter, msSQL;
  bool mbFilterAdd = true;
  bool mbGroupFilterAdd = true;

 private:
  void mInitSQL();
  void assemble();
  std::string condition() const;
  void mCheckStatus();
  void mUpdateProperties();
  void mUpdateFields();
  void takeRowCount();
  void takeBlock();  // after a fetch: row count, row 0, status check
  void readOrClear();
  std::string msRemapProperty(const std::string& name);
  void trace(const std::string& text);
  // The buffer is about to keep one row in place of the block: the rows around the current
  // row are counted as dropped, so that the next step starts from the current row's place.
  void dropAroundCurrentRow();
  void keepOnlyRow0();
  bool rowsDropped() const { return mlDroppedBefore != 0 || mlDroppedAfter != 0; }
  // Rows from the current row to the service's own position; what relative moves and the
  // absolute position are counted from.
  int32_t serviceAhead() const { return mlRowCount - 1 - mlRow + mlDroppedAfter; }
  // Index of the current row in the block the service delivered last.
  int32_t serviceRow() const { return mlRow + mlDroppedBefore; }

  ClassTraits traits_;
  bs::ErrorRoutine routine_;
};

}  // namespace dataobjects
