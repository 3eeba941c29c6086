// Which database the process works on, and creating one from the schema.
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "com/error.h"
#include "installation.h"
#include "schema/schema.h"
#include "session/session.h"
#include "state.h"
#include "tsql/database_file.h"

namespace session {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSource = "session";
// A file that is no database of the suite: the layer's number for a database it cannot open.
constexpr int32_t kNoSuiteDatabase = 4060;

std::string programFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec)
    com::raise(com::err::FileNotFound, kSource,
               "Der Ordner des laufenden Programms ist nicht bestimmbar.");
  return exe.parent_path().string();
}

void applySettings(tsql::Database& db) {
  State& s = state();
  if (s.statementLog && !s.statementLog->empty()) db.setStatementLog(*s.statementLog);
}

}  // namespace

std::string demoDatabasePath() {
  return (fs::path(programFolder()) / ".." / "demo" / "demo.sqlite").lexically_normal().string();
}

std::shared_ptr<tsql::Database> createDatabase(const std::string& path, bool withDemoData,
                                               Creation how) {
  if (tsql::inspectDatabaseFile(path) == tsql::DatabaseFileKind::OnServer)
    com::raise(com::err::InvalidCall, kSource,
               "Eine Datenbank auf einem Server legt dessen Verwalter an, nicht dieses Programm.");
  if (path != ":memory:" && fs::exists(path))
    com::raise(com::err::InvalidCall, kSource, "Die Datenbank " + path + " besteht bereits.");
  if (path != ":memory:") {
    fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
  }
  auto db = tsql::Database::open(path);
  try {
    schema::create(*db, withDemoData);
    if (how == Creation::Installed) installRelease(db, withDemoData);
  } catch (...) {
    db.reset();
    if (path != ":memory:") {
      std::error_code ec;
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix, ec);
    }
    throw;
  }
  return db;
}

std::shared_ptr<tsql::Database> openOrCreate(const std::string& path, bool withDemoData,
                                             Creation how) {
  if (path == ":memory:") return createDatabase(path, withDemoData, how);
  // Recognised before the layer opens it for writing, which would switch any SQLite file to the
  // write-ahead log and add the layer's catalogue to it.
  switch (tsql::inspectDatabaseFile(path)) {
    case tsql::DatabaseFileKind::Missing:
      return createDatabase(path, withDemoData, how);
    case tsql::DatabaseFileKind::LayerDatabase:
      return tsql::Database::open(path);
    case tsql::DatabaseFileKind::OnServer:
      // A server's database exists before any program names it; it is opened as it is.
      return tsql::Database::open(path, tsql::Database::OpenMode::Existing);
    case tsql::DatabaseFileKind::Empty:
      com::raise(
          kNoSuiteDatabase, kSource,
          "Die Datei " + path + " ist leer, keine Datenbank der Suite; sie bleibt unverändert.");
    case tsql::DatabaseFileKind::NotADatabase:
      com::raise(kNoSuiteDatabase, kSource,
                 "Die Datei " + path +
                     " ist keine lesbare SQLite-Datenbank, keine Datenbank der Suite; sie bleibt "
                     "unverändert.");
    case tsql::DatabaseFileKind::ForeignDatabase:
      break;
  }
  com::raise(kNoSuiteDatabase, kSource,
             "Die Datei " + path +
                 " ist die Datenbank eines anderen Programms (ohne den Katalog der Suite); sie "
                 "bleibt unverändert.");
}

std::shared_ptr<tsql::Database> database() {
  std::lock_guard lock(state().mutex);
  State& s = state();
  if (s.installing) return s.installing;
  if (s.db) return s.db;
  s.loadEnvironmentOnce();
  // The settings go on before the database becomes the process's: a log that cannot be
  // written must not leave a database in place that runs unlogged.
  auto db = s.databasePath && !s.databasePath->empty() ? openOrCreate(*s.databasePath, false)
                                                       : openOrCreate(demoDatabasePath(), true);
  applySettings(*db);
  s.db = std::move(db);
  return s.db;
}

void openDatabase(const std::string& path) {
  std::lock_guard lock(state().mutex);
  State& s = state();
  s.loadEnvironmentOnce();
  auto db = openOrCreate(path, false);
  applySettings(*db);
  s.databasePath = path;
  s.db = std::move(db);
}

void useDatabase(std::shared_ptr<tsql::Database> db) {
  if (!db) com::raise(com::err::ObjectVariableNotSet, kSource, "Keine Datenbank übergeben.");
  std::lock_guard lock(state().mutex);
  State& s = state();
  s.loadEnvironmentOnce();
  applySettings(*db);
  s.db = std::move(db);
}

void closeDatabase() {
  std::lock_guard lock(state().mutex);
  state().db.reset();
}

}  // namespace session
