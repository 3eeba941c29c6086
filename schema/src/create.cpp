#include <stdexcept>
#include <string>

#include "com/error.h"
#include "schema/schema.h"
#include "schema_scripts.h"

namespace schema {

namespace {
// update/demo/ holds the demo rows of the tables that the update host and the release update use;
// release2102/demo/ those of the tables that the update of release 21.2 creates.
bool isAfterUpdate(std::string_view path) { return path.starts_with("release2102/demo/"); }
bool isDemo(std::string_view path) {
  return path.starts_with("demo/") || path.starts_with("update/demo/") || isAfterUpdate(path);
}

// Runs the scripts that `pick` chooses in one transaction; a failure leaves nothing behind and
// names the script.
void runScripts(tsql::Database& db, const std::function<bool(const Script&)>& pick) {
  db.beginTransaction();
  std::string_view running;
  try {
    for (const Script& s : scripts()) {
      if (!pick(s)) continue;
      running = s.path;
      db.execute(s.text);
    }
    db.commit();
  } catch (com::Error& e) {
    db.rollback();
    e.setDescription(e.description() + " [schema/" + std::string(running) + "]");
    throw;
  } catch (...) {
    db.rollback();
    throw;
  }
}

}  // namespace

std::vector<Script> scripts() {
  std::vector<Script> schemaPart, demoPart, afterUpdatePart;
  for (const auto& s : detail::embeddedScripts()) {
    Script script{s.path, s.text, isDemo(s.path), isAfterUpdate(s.path)};
    (script.afterUpdate ? afterUpdatePart : script.demo ? demoPart : schemaPart).push_back(script);
  }
  schemaPart.insert(schemaPart.end(), demoPart.begin(), demoPart.end());
  schemaPart.insert(schemaPart.end(), afterUpdatePart.begin(), afterUpdatePart.end());
  return schemaPart;
}

void create(tsql::Database& db, bool withDemoData,
            const std::function<bool(std::string_view path)>& include) {
  runScripts(db, [&](const Script& s) {
    if (s.afterUpdate || (s.demo && !withDemoData)) return false;
    return !include || include(s.path);
  });
}

void addDemoDataAfterUpdate(tsql::Database& db) {
  runScripts(db, [](const Script& s) { return s.afterUpdate; });
}

}  // namespace schema
