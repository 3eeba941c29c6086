#pragma once
// The statement log's file: opened for appending with mode 0600, one write per line, so that
// several processes can log to one file (the line format is in tsql/statement_log.h).
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tsql::detail {

enum class LogOrigin { Caller, Layer };

// When a statement began, on the wall clock for the line and on a steady clock for its duration.
struct StatementStart {
  std::chrono::system_clock::time_point wall = std::chrono::system_clock::now();
  std::chrono::steady_clock::time_point steady = std::chrono::steady_clock::now();
};

class StatementLogFile {
 public:
  StatementLogFile() = default;
  ~StatementLogFile();
  StatementLogFile(const StatementLogFile&) = delete;
  StatementLogFile& operator=(const StatementLogFile&) = delete;

  // Opens `path` for appending, creating it with mode 0600; false when it cannot be opened.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return fd_ >= 0; }

  // Writes the line of a statement that began at `start` and has just ended with `errorNumber`
  // (0: ok), in one write.
  void write(LogOrigin origin, std::string_view text, const StatementStart& start,
             int32_t errorNumber) const;

 private:
  int fd_ = -1;
};

}  // namespace tsql::detail
