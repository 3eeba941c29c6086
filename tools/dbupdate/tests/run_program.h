#pragma once
// Runs a program as its own process and collects its exit status and output.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sqlite_file.h"

extern char** environ;

namespace dbupdate {

struct ProgramResult {
  int status = -1;  // exit status; -1 when the program did not end normally
  std::string out;
  std::string err;
};

// `environment`: settings ("NAME=value") added to this process's environment for the program.
inline ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& scratch,
                                const std::vector<std::string>& environment = {}) {
  const auto outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ProgramResult r;
  pid_t pid = 0;
  std::vector<char*> envp;
  for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    if (WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
  }
  posix_spawn_file_actions_destroy(&actions);
  r.out = fileBytes(outFile);
  r.err = fileBytes(errFile);
  return r;
}

}  // namespace dbupdate
