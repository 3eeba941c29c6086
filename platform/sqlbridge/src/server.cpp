// The classes of sqlbridge.so.
#include "com/server.h"

#include "recordset.h"

TALVEX_SERVER(registry) {
  registry.registerClass({sqlbridge::kRecordsetProgId, "",
                          [] { return std::make_shared<sqlbridge::Recordset>(); }, ""});
}
