#include <stdexcept>
#include <string>

#include "com/error.h"
#include "schema/schema.h"
#include "schema_scripts.h"

namespace schema {

namespace {
// update/demo/ holds the demo rows of the tables that the update host and the release update use.
bool isDemo(std::string_view path) { return path.starts_with("demo/") || path.starts_with("update/demo/"); }
}  // namespace

std::vector<Script> scripts() {
  std::vector<Script> schemaPart, demoPart;
  for (const auto& s : detail::embeddedScripts()) {
    Script script{s.path, s.text, isDemo(s.path)};
    (script.demo ? demoPart : schemaPart).push_back(script);
  }
  schemaPart.insert(schemaPart.end(), demoPart.begin(), demoPart.end());
  return schemaPart;
}

void create(tsql::Database& db, bool withDemoData,
            const std::function<bool(std::string_view path)>& include) {
  db.beginTransaction();
  std::string_view running;
  try {
    for (const Script& s : scripts()) {
      if (s.demo && !withDemoData) continue;
      if (include && !include(s.path)) continue;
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

}  // namespace schema
