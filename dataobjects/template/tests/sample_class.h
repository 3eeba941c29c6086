#pragma once
// A small data class built on the template, for testing the template alone: three columns
// (key, name, number), a selector, a group-by switch and a read-only switch.
#include <gtest/gtest.h>

#include "com/convert.h"
#include "dataobjects/dataobject.h"
#include "dataobjects/membertable.h"
#include "dataobjects/values.h"
#include "service_doubles/services.h"
#include "test_support/error_of.h"

namespace sample {

using com::Variant;
using dataobjects::ClassTraits;

inline ClassTraits olderTraits() {
  ClassTraits t;
  t.className = "OISampleClass";
  t.program = {"sampledata", 21, 2, 0};
  t.generation = dataobjects::Generation::Older;
  t.statementInOpenError = false;
  t.initialColBound = 2;
  t.propertyGetLabel = "pvProperty";
  t.propertyLetLabel = "pvProperty - Let";
  return t;
}

inline ClassTraits newerTraits() {
  ClassTraits t = olderTraits();
  t.generation = dataobjects::Generation::Newer;
  t.statementInOpenError = true;
  t.assembly = dataobjects::Assembly::Grouped;
  t.propertyGetLabel = "pvProperty - Get";
  return t;
}

class OISampleClass final : public dataobjects::DataObject {
 public:
  explicit OISampleClass(const ClassTraits& t = olderTraits()) : DataObject(t) {}

  std::string psName;
  int32_t plNumber = 0;
  int32_t wlNumber = 0;
  std::string wsGroupBy;
  bool wbReadOnly = false;
  int rowReads = 0;

  const com::MemberTable& members() const override {
    static const com::MemberTable table = dataobjects::memberTable(
        "_OISampleClass",
        {com::field<OISampleClass>("psName", &OISampleClass::psName),
         dataobjects::interfaceProperties(), "plID", dataobjects::twinProperties(),
         dataobjects::interfaceMethods(), "gInitRecord", "gSetFilterForGroupBy", "gsLikeOperator",
         "gsConvertForLike", "gvntConvertDate", "pdtMinDate", "pdtMaxDate",
         dataobjects::twinMethods(),
         com::field<OISampleClass>("wlNumber", &OISampleClass::wlNumber)});
    return table;
  }

  using DataObject::column;
  using DataObject::mbRead;
  using DataObject::mlColBound;
  using DataObject::mlRow;
  using DataObject::mlRowCount;
  using DataObject::mlStatus;
  using DataObject::mvntRows;
  using DataObject::withSet;

 private:
  void initSQL() override {
    msSelect = selectList();
    msFrom = "Sample S";
    if (wlNumber != 0) msWhere = "S.Nr = " + std::to_string(wlNumber);
    msDefaultOrder = "S.Name";
    msGroupBy = wsGroupBy;
  }
  const dataobjects::ColumnTable* columnTable() const override {
    using dataobjects::column;
    using S = OISampleClass;
    static const dataobjects::ColumnTable table{
        .columns = {column("S.Id AS plID, "),
                    column("S.Name AS psName, ", &S::psName)
                        .names({"psName", "Name"})
                        .writes({"psName"})
                        .marker("S.Name")
                        .listed()
                        .key("Name"),
                    column("S.Nr AS plNumber", &S::plNumber).names({"plNumber"}).marker("S.Nr")},
        .writesRow = true};
    return &table;
  }
  void readRow() override {
    ++rowReads;
    DataObject::readRow();
  }
  void checkEditAllowed(std::string_view operation) override {
    if (wbReadOnly) dataobjects::raiseNotAvailable(traits().program, operation);
  }
};

// Rows 1..n: key 100 + i, name "Name<i>", number i.
inline service_doubles::Result rows(int n) {
  service_doubles::Result r;
  r.colBound = 2;
  for (int i = 1; i <= n; ++i)
    r.rows.push_back({Variant(100 + i), Variant("Name" + std::to_string(i)), Variant(i)});
  return r;
}

// Services replaced by doubles, and an object of the sample class over them.
class SampleTest : public ::testing::Test {
 protected:
  SampleTest() {
    // An empty result with the sample's three columns unless a test serves another.
    services.recordSets.setup([](service_doubles::ScriptedRecordSet& r) { r.setResult(rows(0)); });
  }
  service_doubles::Services services;
  std::shared_ptr<OISampleClass> make(const ClassTraits& t = olderTraits()) {
    return std::make_shared<OISampleClass>(t);
  }
  service_doubles::ScriptedRecordSet& rs() { return services.recordSets.last(); }
  // An object opened over `n` rows served in blocks of `block`.
  std::shared_ptr<OISampleClass> opened(int n, int block, bool read = true) {
    services.recordSets.setup([n, block](service_doubles::ScriptedRecordSet& r) {
      r.setResult(rows(n));
      r.setBlockSize(block);
    });
    auto o = make();
    o->openSet(read);
    return o;
  }
};

inline std::string stamp() { return "002100020000|sampledata|"; }

using test_support::errorOf;

}  // namespace sample
