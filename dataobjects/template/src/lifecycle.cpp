// Creation and destruction of a data object, its error routine and its trace lines.
#include "com/registry.h"
#include "dataobjects/dataobject.h"

namespace dataobjects {

namespace {
bs::ErrorRoutine routineOf(const ClassTraits& t) {
  return t.generation == Generation::Older ? bs::ErrorRoutine::olderClass(t.program, t.className)
                                           : bs::ErrorRoutine::newerClass(t.program, t.className);
}
}  // namespace

DataObject::DataObject(const ClassTraits& traits) : traits_(traits), routine_(routineOf(traits)) {
  if (traits_.generation == Generation::Newer) {
    moTrace = com::createAs<rowsetcore::Trace>(rowsetcore::kTraceProgId);
    mlTraceFlags = moTrace->plTraceFlags();
    trace("Class_Initialize");
  }
  moRecordSet = com::createAs<rowsetcore::RecordSetClass700>(rowsetcore::kRecordSetProgId);
  mvntDbInfo = moRecordSet->pvDbInfo();
  mbFilterAdd = true;
  mbGroupFilterAdd = true;
  if (traits_.initialColBound) {
    mlColBound = *traits_.initialColBound;
    gInitRecord();
  }
}

DataObject::~DataObject() {
  // The record set is released without closing it first: the service ends its own result.
  moRecordSet.reset();
  try {
    trace("Class_Terminate");
  } catch (const com::Error&) {
    // A destructor cannot raise; the trace line is only a diagnostic.
  }
  moTrace.reset();
}

void DataObject::trace(const std::string& text) {
  if (!moTrace || !(mlTraceFlags & rowsetcore::kTraceDataObjects)) return;
  int32_t level = rowsetcore::kTraceDataObjects;
  std::string source = traits_.program.name + "." + traits_.className;
  std::string line = text;
  moTrace->gTrace(level, source, line);
}

const com::Variant& DataObject::column(int32_t c) const { return mvntRows.array().at({c, mlRow}); }

void DataObject::setColumn(int32_t c, com::Variant value) {
  mvntRows.array().at({c, mlRow}) = std::move(value);
}

}  // namespace dataobjects
