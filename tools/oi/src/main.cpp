// oi, the component shell.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "com/error.h"
#include "console.h"
#include "interpreter.h"
#include "options.h"
#include "printer.h"
#include "session/session.h"
#include "version_text.h"

namespace {

// The database of the session, which the servers' record sets work on too. A named file is
// opened (or created) now, so that a wrong name ends oi before the script runs; the demo
// database is opened when a statement first needs it.
oi::Interpreter::DatabaseSource openSessionDatabase(const oi::Options& o) {
  if (!o.statementLog.empty()) session::setStatementLog(o.statementLog);
  if (!o.database.empty()) session::useDatabase(session::openOrCreate(o.database, o.demoData));
  return [] { return session::database(); };
}

// Opens the log as the layer will (created readable by its owner alone, for appending).
bool canAppendTo(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool readAll(std::istream& in, std::string& text) {
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  oi::ParsedOptions parsed = oi::parseOptions(argc, argv);
  if (parsed.exitNow) return *parsed.exitNow;
  const oi::Options& o = parsed.options;
  if (o.version) {
    std::cout << dbupdate::versionText("oi", dbupdate::serverFolders());
    return oi::exit_status::Ok;
  }

  std::string text;
  if (!o.script.empty()) {
    std::ifstream file(o.script, std::ios::binary);
    if (!file || !readAll(file, text)) {
      std::cerr << "oi: cannot read the script " << o.script << '\n';
      return oi::exit_status::NotRun;
    }
  }

  // A log that cannot be written is refused before anything runs: the platform opens it with the
  // database, at the first statement that needs one, which would fail that statement alone and
  // leave the others unlogged.
  if (!o.statementLog.empty() && !canAppendTo(o.statementLog)) {
    std::cerr << "oi: cannot open the statement log " << o.statementLog << '\n';
    return oi::exit_status::NotRun;
  }

  oi::Interpreter interpreter(std::cout, std::cerr);
  interpreter.setTimeLimit(o.timeout);
  try {
    interpreter.setDatabaseSource(openSessionDatabase(o));
  } catch (const com::Error& e) {
    std::cerr << oi::errorReport(e);
    return oi::exit_status::NotRun;
  }

  if (o.script.empty() && isatty(STDIN_FILENO)) {
    oi::runConsole(interpreter);
  } else {
    if (o.script.empty() && !readAll(std::cin, text)) {
      std::cerr << "oi: cannot read standard input\n";
      return oi::exit_status::NotRun;
    }
    if (interpreter.runScript(text) == oi::Interpreter::Outcome::SyntaxError)
      return oi::exit_status::NotRun;
  }
  // Objects go before the servers that made them are unloaded at exit.
  interpreter.clearVariables();
  return interpreter.anyFailed() ? oi::exit_status::StatementFailed : oi::exit_status::Ok;
}
