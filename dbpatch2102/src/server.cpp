// The component server entry of the update module: publishes CDBUpdate.
#include "com/server.h"

#include "cdbupdate.h"

TALVEX_SERVER(registry) {
  registry.registerClass(com::ClassInfo{std::string(TALVEX_PROGRAM_FILE) + ".CDBUpdate",
                                        dbpatch::kCDBUpdateClsid,
                                        [] { return std::make_shared<dbpatch::CDBUpdate>(); },
                                        {}});
}
