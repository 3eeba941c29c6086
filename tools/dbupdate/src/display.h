#pragma once
// What the operator sees. On a terminal: one status line that is redrawn in place, with a
// progress bar for the build, the information line and the detail line, and permanent lines
// for log entries and messages above it. Otherwise (a pipe, a file, CI): plain lines only.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace dbupdate {

class Display {
 public:
  virtual ~Display() = default;
  virtual void startRange(int32_t count) = 0;             // status code 0
  virtual void step() = 0;                                // status code 1
  virtual void information(const std::string& text) = 0;  // status code 2
  virtual void detail(const std::string& text) = 0;       // status code 3; empty clears
  virtual void logEntry(const std::string& source, const std::string& text,
                        const std::string& marker,
                        std::optional<double> seconds) = 0;  // status code 5
  virtual void message(const std::string& text) = 0;         // the host's own lines
  virtual void finish() = 0;                                 // removes the status line
};

// A terminal display when `out` is a terminal (isatty), else a plain one.
std::unique_ptr<Display> makeDisplay(std::FILE* out);
std::unique_ptr<Display> makePlainDisplay(std::FILE* out);
std::unique_ptr<Display> makeTerminalDisplay(std::FILE* out, int width);

// `text` cut to at most `columns` characters (UTF-8 aware), with "…" where it was cut.
std::string fitToWidth(const std::string& text, size_t columns);
// The terminal's status line, at most `columns` characters: bar, counter, information line and
// detail line; when it is too long the information line is cut first, so that the detail (which
// step, which statement of how many) stays whole.
std::string statusLine(int32_t done, int32_t total, const std::string& information,
                       const std::string& detail, size_t columns);
// "[#####-----]" for done of total, `width` characters between the brackets.
std::string progressBar(int32_t done, int32_t total, int width);

}  // namespace dbupdate
