// The classes of rowsetcore.so.
#include "com/server.h"

#include "record_set.h"
#include "services.h"

TALVEX_SERVER(registry) {
  registry.registerClass({rowsetcore::kRecordSetProgId, "",
                          [] { return std::make_shared<rowsetcore::RecordSet>(); }, ""});
  registry.registerClass({rowsetcore::kTraceProgId, "",
                          [] { return std::make_shared<rowsetcore::TraceObject>(); }, ""});
  registry.registerClass({rowsetcore::kSystemListProgId, "",
                          [] { return std::make_shared<rowsetcore::SystemListObject>(); }, ""});
}
