// Editing through the record set: insert, update, delete and transactions.
#include "com/convert.h"
#include "dataobjects/dataobject.h"
#include "dataobjects/values.h"

namespace dataobjects {

void DataObject::mUpdateFields() {
  guarded("mUpdateFields", [&] { writeRow(); });
}

void DataObject::gNew() {
  guarded("gNew", [&] {
    checkEditAllowed("gNew");
    mUpdateFields();
    if (mlRow > 0) {
      com::Array& rows = mvntRows.array();
      for (int32_t c = 1; c <= mlColBound; ++c) rows.at({c, 0}) = rows.at({c, mlRow});
    }
    guarded("gNew", [&] { mlStatus = moRecordSet->glInsert(mvntRows, mlRow); });
    dropAroundCurrentRow();
    mvntRows.array().redimPreserve({com::bounds(0, mlColBound), com::bounds(0, 0)});
    mlRow = 0;
    mlRowCount = 1;
    mCheckStatus();
  });
}

void DataObject::gEdit() {
  guarded("gEdit", [&] {
    checkEditAllowed("gEdit");
    mUpdateFields();
    guarded("gEdit", [&] { mlStatus = moRecordSet->glUpdate(mvntRows, mlRow); });
    mCheckStatus();
  });
}

void DataObject::gDelete(com::Variant* vntID) {
  guarded("gDelete", [&] {
    checkEditAllowed("gDelete");
    int32_t key = com::toLong(vntID ? *vntID : column(0));
    guarded("gDelete", [&] { moRecordSet->gDeleteByID(key); });
    if (mbOpen) {
      mbRowRemoved = mbRowRemoved || longOf(column(0)) == key;
      dropAroundCurrentRow();
    }
    gClearProperties();
  });
}

void DataObject::gTransaction(int32_t& lAction) {
  guarded("gTransaction", [&] { moRecordSet->gbTransaction(lAction); });
}

}  // namespace dataobjects
