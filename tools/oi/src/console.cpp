#include "console.h"

#include <readline/history.h>
#include <readline/readline.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "interpreter.h"

namespace oi {
namespace {

std::string historyFile() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.oi_history" : std::string();
}

}  // namespace

void runConsole(Interpreter& interpreter) {
  // Tab inserts a tab: the file-name completion readline offers by default means nothing here.
  rl_bind_key('\t', rl_insert);
  using_history();
  const std::string history = historyFile();
  if (!history.empty()) read_history(history.c_str());
  int lineNumber = 0;
  for (;;) {
    std::unique_ptr<char, decltype(&std::free)> line(readline("oi> "), &std::free);
    if (!line) break;
    ++lineNumber;
    if (*line.get()) add_history(line.get());
    interpreter.runLine(line.get(), lineNumber);
  }
  std::cout << '\n';
  if (!history.empty()) {
    write_history(history.c_str());
    history_truncate_file(history.c_str(), 1000);
  }
  clear_history();
}

}  // namespace oi
