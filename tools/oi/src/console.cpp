#include "console.h"

#include <readline/history.h>
#include <readline/readline.h>
#include <signal.h>

#include <csignal>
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

volatile std::sig_atomic_t gInterrupted = 0;

// Ctrl-C stops the statement that runs, not the shell.
void onInterrupt(int) {
  gInterrupted = 1;
  Interpreter::stopRunningBatch();
}

// Ctrl-C while a line is being typed drops the line and shows a fresh prompt.
int onSignalAtPrompt() {
  if (!gInterrupted) return 0;
  gInterrupted = 0;
  rl_crlf();
  rl_replace_line("", 0);
  rl_on_new_line();
  rl_redisplay();
  return 0;
}

}  // namespace

void runConsole(Interpreter& interpreter) {
  struct sigaction interrupt {};
  interrupt.sa_handler = onInterrupt;
  interrupt.sa_flags = SA_RESTART;  // output to the terminal goes on after the signal
  sigemptyset(&interrupt.sa_mask);
  struct sigaction before {};
  sigaction(SIGINT, &interrupt, &before);
  rl_signal_event_hook = onSignalAtPrompt;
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
    gInterrupted = 0;
    interpreter.runLine(line.get(), lineNumber);
  }
  sigaction(SIGINT, &before, nullptr);
  std::cout << '\n';
  if (!history.empty()) {
    write_history(history.c_str());
    history_truncate_file(history.c_str(), 1000);
  }
  clear_history();
}

}  // namespace oi
