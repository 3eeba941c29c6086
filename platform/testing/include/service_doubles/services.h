#pragma once
// Every platform service a data object uses, replaced by its scripted double for one test.
#include "rowsetcore/recordset.h"
#include "service_doubles/installed.h"
#include "service_doubles/others.h"
#include "service_doubles/recordset.h"

namespace service_doubles {

struct Services {
  Installed<ScriptedRecordSet> recordSets{rowsetcore::kRecordSetProgId};
  Installed<ScriptedTrace> traces{rowsetcore::kTraceProgId};
  Installed<ScriptedSystemList> systemLists{rowsetcore::kSystemListProgId};
  Installed<ScriptedCRecordset> crecordsets{sqlbridge::kRecordsetProgId};
  Installed<ScriptedGlobal> globals{basicsvc::kGlobalProgId};
};

}  // namespace service_doubles
