#pragma once
// The one state of the session library (a shared library, so the host and every server see
// the same).
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "tsql/database.h"

namespace session {

struct State {
  std::recursive_mutex mutex;
  std::shared_ptr<tsql::Database> db;
  // A database being made (installRelease): the process's database until it is complete.
  std::shared_ptr<tsql::Database> installing;
  // Unset: not named by the host; the environment fills what is still unset on first use.
  std::optional<std::string> databasePath;
  std::optional<std::string> statementLog;
  std::optional<std::string> traceFile;
  std::optional<int32_t> traceFlags;
  std::optional<int32_t> blockSize;
  std::optional<int32_t> installationType;
  bool environmentLoaded = false;

  void loadEnvironmentOnce();
};

State& state();

}  // namespace session
