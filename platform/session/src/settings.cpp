// The plain settings of the process, each from the host or else from the environment.
#include <cstdlib>
#include <mutex>
#include <optional>

#include "com/error.h"
#include "session/session.h"
#include "state.h"

namespace session {

namespace {

std::optional<std::string> environment(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

// A whole number from the environment; a text that is no number is a mistake of the caller and
// is reported rather than silently taken as 0.
std::optional<int32_t> environmentNumber(const char* name) {
  auto text = environment(name);
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  long value = std::strtol(text->c_str(), &end, 0);
  if (*end != '\0' || value < INT32_MIN || value > INT32_MAX)
    com::raise(com::err::InvalidCall, "session",
               std::string("Die Umgebungsvariable ") + name + " enthält keine Zahl: " + *text);
  return static_cast<int32_t>(value);
}

}  // namespace

State& state() {
  static State s;
  return s;
}

void State::loadEnvironmentOnce() {
  if (environmentLoaded) return;
  environmentLoaded = true;
  if (!databasePath) databasePath = environment("TALVEX_DATABASE");
  if (!statementLog) statementLog = environment("TALVEX_SQL_LOG");
  if (!traceFile) traceFile = environment("TALVEX_TRACE_FILE");
  if (!traceFlags) traceFlags = environmentNumber("TALVEX_TRACE_FLAGS");
  if (!blockSize) blockSize = environmentNumber("TALVEX_BLOCK_SIZE");
  if (!installationType) installationType = environmentNumber("TALVEX_INSTALLATION_TYPE");
}

void setStatementLog(const std::string& path) {
  std::lock_guard lock(state().mutex);
  state().statementLog = path;
  if (state().db) state().db->setStatementLog(path);
}

std::string statementLog() {
  std::lock_guard lock(state().mutex);
  state().loadEnvironmentOnce();
  return state().statementLog.value_or("");
}

void setTraceFlags(int32_t flags) {
  std::lock_guard lock(state().mutex);
  state().traceFlags = flags;
}

int32_t traceFlags() {
  std::lock_guard lock(state().mutex);
  state().loadEnvironmentOnce();
  return state().traceFlags.value_or(0);
}

void setTraceFile(const std::string& path) {
  std::lock_guard lock(state().mutex);
  state().traceFile = path;
}

std::string traceFile() {
  std::lock_guard lock(state().mutex);
  state().loadEnvironmentOnce();
  return state().traceFile.value_or("");
}

void setBlockSize(int32_t rows) {
  if (rows < 1)
    com::raise(com::err::InvalidCall, "session", "Die Blockgröße muss mindestens 1 sein.");
  std::lock_guard lock(state().mutex);
  state().blockSize = rows;
}

int32_t blockSize() {
  std::lock_guard lock(state().mutex);
  state().loadEnvironmentOnce();
  int32_t rows = state().blockSize.value_or(kDefaultBlockSize);
  return rows < 1 ? kDefaultBlockSize : rows;
}

void setInstallationType(int32_t type) {
  std::lock_guard lock(state().mutex);
  state().installationType = type;
}

int32_t installationType() {
  std::lock_guard lock(state().mutex);
  state().loadEnvironmentOnce();
  return state().installationType.value_or(0);
}

void reset() {
  std::lock_guard lock(state().mutex);
  State& s = state();
  s.db.reset();
  s.databasePath.reset();
  s.statementLog.reset();
  s.traceFile.reset();
  s.traceFlags.reset();
  s.blockSize.reset();
  s.installationType.reset();
  s.environmentLoaded = false;
}

}  // namespace session
