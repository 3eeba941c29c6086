// The buffered cursor: opening, moving and finding over the blocks of the record set, the status
// check and the copy of the current row into the typed properties.
#include "com/convert.h"
#include "dataobjects/dataobject.h"
#include "dataobjects/values.h"

namespace dataobjects {

namespace st = rowsetcore::status;

void DataObject::gInitRecord() {
  guarded("gInitRecord", [&] {
    mvntRows = com::Array({com::bounds(0, mlColBound), com::bounds(0, mlRow)});
  });
}

void DataObject::gClearProperties() {
  mvntRows = com::Array({com::bounds(0, mlColBound), com::bounds(0, 0)});
  mlRowCount = 1;
  mlRow = 0;
  mUpdateProperties();
}

void DataObject::mCheckStatus() {
  guarded("mCheckStatus", [&] {
    switch (mlStatus) {
      case st::Current:
        mbBOF = mbEOF = mbMatch = mbNoRecord = false;
        break;
      case st::Empty:
        mbBOF = mbEOF = mbNoRecord = true;
        break;
      case st::BOF:
        mbBOF = true;
        mbNoRecord = false;
        break;
      case st::EOF_:
        mbEOF = true;
        mbNoRecord = false;
        break;
      case st::Match:
        mbBOF = mbEOF = false;
        mbMatch = true;
        break;
      case st::NoMatch:
        mbMatch = false;
        break;
      default:
        break;
    }
  });
}

void DataObject::dropAroundCurrentRow() {
  // Counted: the service keeps its position, and the next step must start from the kept row.
  mlDroppedBefore += mlRow;
  mlDroppedAfter += mlRowCount - 1 - mlRow;
}

void DataObject::keepOnlyRow0() {
  dropAroundCurrentRow();
  mvntRows = com::Array({com::bounds(0, mlColBound), com::bounds(0, 0)});
  mlRow = 0;
  mlRowCount = 1;
}

void DataObject::mUpdateProperties() {
  try {
    // The key-only step: a caller that walks keys gets the key alone, and the rest of the block
    // is dropped so that the next step goes to the service.
    if ((mlStatus == st::Current || mlStatus == st::Match) && !mbRead) {
      int32_t key = longOf(column(0));
      keepOnlyRow0();
      setColumn(0, key);
    }
    readRow();
  } catch (...) {
    // The label is asked for only now, so that a class can name the step that failed.
    routine_.raiseCurrent(rowReadLabel());
  }
}

void DataObject::takeRowCount() {
  mlRowCount = mvntRows.array().ubound(2) + 1;
  mlDroppedBefore = mlDroppedAfter = 0;  // buffer and service block agree again
  mbRowRemoved = false;
}

void DataObject::takeBlock() {
  takeRowCount();
  mlRow = 0;
  mCheckStatus();
}

void DataObject::readOrClear() {
  if (mlStatus == st::Current)
    mUpdateProperties();
  else
    gClearProperties();
}

void DataObject::gOpenSet(bool& bRead, com::Variant* vntNullFlag) {
  auto open = [&] {
    if (mbOpen) gCloseSet();
    mbRead = bRead;
    mInitSQL();
    trace("gOpenSet\r\n" + msSQL + "\r\n");
    if (!vntNullFlag) {
      mvntNullFlag = false;
      mlStatus = moRecordSet->glOpen(msSQL, mvntRows, mbRead, mlColBound, nullptr);
    } else {
      mvntNullFlag = true;
      mlStatus = moRecordSet->glOpen(msSQL, mvntRows, mbRead, mlColBound, vntNullFlag);
    }
    takeRowCount();
    mCheckStatus();
    readOrClear();
    mbOpen = true;
    mbRead = true;
  };
  guarded("gOpenSet", open, [&](com::Error& e) {
    if (traits_.statementInOpenError) e.setDescription(e.description() + "\r\n\r\n" + msSQL);
  });
}

void DataObject::gRefreshSet(bool& bRead) {
  guarded("gRefreshSet", [&] {
    com::Variant refreshFlag(true);
    mlStatus = moRecordSet->glOpen(msSQL, mvntRows, bRead, mlColBound,
                                   mvntNullFlag ? &refreshFlag : nullptr);
    takeBlock();
    readOrClear();
  });
}

void DataObject::gCloseSet() {
  if (mbOpen) {
    moRecordSet->gClose();
    mbOpen = false;
    msSQL.clear();
    msSelect.clear();
    msFrom.clear();
    msWhere.clear();
    msDefaultOrder.clear();
    msGroupBy.clear();
    mbRead = true;
    mlColBound = 0;
    mlRow = 0;
    mlRowCount = 1;
    mlDroppedBefore = mlDroppedAfter = 0;
    mbRowRemoved = false;
  }
  trace("gCloseSet");
}

void DataObject::gMove(int32_t& lAction, bool& bRead) {
  guarded("gMove", [&] {
    mbRead = bRead;
    namespace act = rowsetcore::action;
    bool forward = lAction == act::Next || lAction == act::NextBlock;
    bool backward = lAction == act::Previous;
    if (forward && mlRow < mlRowCount - 1) {
      ++mlRow;
      mlStatus = st::Current;
    } else if (backward && mlRow > 0) {
      --mlRow;
      mlStatus = st::Current;
    } else if ((forward || backward) && (rowsDropped() || mbRowRemoved)) {
      // The service still stands on the block the buffer dropped (the key-only step, an insert,
      // a delete); a plain step would start from that block's edge and skip the dropped rows.
      // A deleted current row leaves a gap: the next row has taken its place.
      int32_t offset = (forward ? 1 : -1) - serviceAhead() - (forward && mbRowRemoved ? 1 : 0);
      mlStatus = moRecordSet->glMoveRelative(offset, mvntRows, mbRead);
      takeBlock();
    } else {
      mlStatus = moRecordSet->glMove(lAction, mvntRows, mbRead);
      takeBlock();
    }
    readOrClear();
    mbRead = true;
  });
}

void DataObject::gMoveRelative(int32_t& lPosition, bool& bRead) {
  guarded("gMoveRelative", [&] {
    if (lPosition == 0) {
      mUpdateProperties();
      return;
    }
    mbRead = bRead;
    int32_t offset = lPosition - serviceAhead() - (lPosition > 0 && mbRowRemoved ? 1 : 0);
    mlStatus = moRecordSet->glMoveRelative(offset, mvntRows, mbRead);
    takeBlock();
    readOrClear();
    mbRead = true;
  });
}

void DataObject::gFind(int32_t& lAction, std::string& sCondition, bool& bRead) {
  guarded("gFind", [&] {
    mbRead = bRead;
    // Searching on after a deleted current row starts with the row that took its place.
    int32_t row = serviceRow() - (lAction == rowsetcore::action::Next && mbRowRemoved ? 1 : 0);
    mlStatus = moRecordSet->glFind(lAction, sCondition, mvntRows, mbRead, row);
    takeBlock();
    if (mbMatch)
      mUpdateProperties();
    else
      gClearProperties();
    mbRead = true;
  });
}

int32_t DataObject::plCount() { return moRecordSet->plRecordCount(); }

int32_t DataObject::plAbsolutePosition() {
  return guarded("plAbsolutePosition", [&] {
    int32_t p = moRecordSet->plPosition();
    return p == -1 ? -1 : p - serviceAhead();
  });
}

int32_t DataObject::plID() const { return longOf(column(0)); }

void DataObject::plID(int32_t value) { setColumn(0, value); }

}  // namespace dataobjects
