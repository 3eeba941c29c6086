// Writing and reading the lines of the statement log: the escaping of statement texts, the
// fields of a line, and the append-only file that several processes share.
#include "run/statement_log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "tsql/statement_log.h"

namespace tsql {

std::string escapeForStatementLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char hex[8];
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      out += ' ';
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7f) {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else if (c == 0xc2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // a C1 control (U+0080..U+009F) in UTF-8: terminals take U+009B as the start of a sequence
      std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(text[++i]));
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::optional<StatementLogLine> parseStatementLogLine(std::string_view line) {
  std::string_view fields[5];
  for (auto& field : fields) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
  }
  StatementLogLine parsed;
  parsed.time = fields[0];
  try {
    parsed.pid = std::stol(std::string(fields[1]));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  parsed.outcome = fields[2];
  parsed.duration = fields[3];
  parsed.origin = fields[4];
  parsed.statement = line;
  return parsed;
}

std::vector<StatementLogLine> readStatementLog(const std::string& path) {
  std::vector<StatementLogLine> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (auto parsed = parseStatementLogLine(line)) lines.push_back(std::move(*parsed));
  return lines;
}

std::vector<std::string> callerStatementsOf(const std::string& path) {
  std::vector<std::string> statements;
  for (auto& line : readStatementLog(path))
    if (line.origin == "caller") statements.push_back(std::move(line.statement));
  return statements;
}

}  // namespace tsql

namespace tsql::detail {

StatementLogFile::~StatementLogFile() { close(); }

bool StatementLogFile::open(const std::string& path) {
  close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  return fd_ >= 0;
}

void StatementLogFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

namespace {

std::string localTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&seconds, &tm);
  char date[32], zone[8], out[48];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
  std::strftime(zone, sizeof zone, "%z", &tm);
  std::snprintf(out, sizeof out, "%s.%03d%s", date, static_cast<int>(millis), zone);
  return out;
}

}  // namespace

void StatementLogFile::write(LogOrigin origin, std::string_view text, const StatementStart& start,
                             int32_t errorNumber) const {
  if (fd_ < 0) return;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start.steady)
          .count();
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.3fms", ms);
  std::string line = localTime(start.wall);
  line += '\t';
  line += std::to_string(static_cast<long>(::getpid()));
  line += '\t';
  line += errorNumber == 0 ? std::string("ok") : "error " + std::to_string(errorNumber);
  line += '\t';
  line += duration;
  line += '\t';
  line += origin == LogOrigin::Caller ? "caller" : "layer";
  line += '\t';
  line += escapeForStatementLog(text);
  line += '\n';
  // One write: with O_APPEND the kernel places the whole line at the end of the file, so lines
  // of other processes never land inside it. A write cut short (a full disk) is not continued,
  // which could put the rest after another process's line.
  ssize_t n;
  do {
    n = ::write(fd_, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
}

}  // namespace tsql::detail
