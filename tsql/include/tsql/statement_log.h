#pragma once
// The line format of the statement log (Database::setStatementLog), in one place for the layer
// that writes it and for the programs and tests that read it. One line per statement:
//
//   <local time>\t<process id>\t<outcome>\t<duration>\t<origin>\t<statement>
//
//   2026-12-18T21:30:05.123+0100  4711  ok  0.412ms  caller  SELECT Bul_Name FROM dbo.Bundesland
//
// - time: when the statement started, local time with milliseconds and the offset from UTC;
// - outcome: "ok", or "error " and the error number the caller received;
// - duration: milliseconds with three decimals, from start to outcome;
// - origin: "caller" for a text handed to the layer (as composed, before translation), "layer"
//   for a statement the layer runs on its own (its catalogue, schema changes, transactions);
// - statement: line breaks become blanks; other control characters, C1 controls and the
//   backslash are escaped ("\x1b", "\u009b", "\\"), so that no line can carry a terminal
//   escape sequence or break the format.
// Each line reaches the file in one write on a descriptor opened with O_APPEND, so that lines of
// several processes logging to one file never mix; the file is created readable by its owner
// alone (mode 0600), because it holds every value the statements carry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsql {

struct StatementLogLine {
  std::string time;
  long pid = 0;
  std::string outcome;  // "ok" or "error <number>"
  std::string duration;
  std::string origin;     // "caller" or "layer"
  std::string statement;  // as written (escaped)
};

// Splits one line of the log (without its line end); nothing when it is not of that format.
std::optional<StatementLogLine> parseStatementLogLine(std::string_view line);

// Every line of the log file at `path` that is of that format, in order (none when the file
// cannot be read).
std::vector<StatementLogLine> readStatementLog(const std::string& path);

// The statements of the caller's lines of the log at `path`, in order.
std::vector<std::string> callerStatementsOf(const std::string& path);

// The statement text as it appears in the log: line breaks as blanks, control characters escaped.
std::string escapeForStatementLog(std::string_view text);

}  // namespace tsql
