// The updatehost component server: the database object works on the process's database (the
// one the host named through the session), the service object on the database object it is given.
#include "com/server.h"

#include <memory>

#include "host_database.h"
#include "host_publics.h"
#include "session/session.h"

TALVEX_SERVER(registry) {
  registry.registerClass(com::ClassInfo{
      updatehost::kDBUDatabaseProgId, "{9B3C5F1A-4E27-4D8B-A1C6-7D2E0F4B8A13}",
      [] { return std::make_shared<updatehost::HostDatabase>(session::database()); }, ""});
  registry.registerClass(
      com::ClassInfo{updatehost::kUpdatePublicsProgId, "{2E8D4A67-B1F3-4C59-8E0A-5C6B9D1F3E27}",
                     [] { return std::make_shared<updatehost::HostPublics>(); }, ""});
}
