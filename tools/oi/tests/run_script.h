#pragma once
// Runs a script in-process and keeps what it wrote.
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "interpreter.h"

namespace oi::test {

struct ScriptRun {
  std::string out;
  std::string err;
  Interpreter::Outcome outcome;
};

inline ScriptRun runScript(std::string_view text, std::shared_ptr<tsql::Database> db = nullptr) {
  std::ostringstream out, err;
  Interpreter in(out, err);
  in.setDatabase(std::move(db));
  Interpreter::Outcome outcome = in.runScript(text);
  return {out.str(), err.str(), outcome};
}

}  // namespace oi::test
