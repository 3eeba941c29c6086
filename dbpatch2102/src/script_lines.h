#pragma once
// The line rules of the script runner: how a T-SQL script written for the query tools of the
// database server (GO batch separators, line and block comments) falls apart into statements
// that the database object runs one at a time.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dbpatch {

// The line with every tab and non-breaking space turned into a blank.
std::string blanksForTabs(std::string_view line);
// Trimmed of blanks (only blanks) at both ends.
std::string_view trimBlanks(std::string_view text);

// True when the line opens a block comment that it does not close: it holds "/*", no "--" stands
// before it, and no "*/" follows from the "/*" on.
bool isCommentStart(std::string_view line);
// True when the line holds "*/".
bool isCommentEnd(std::string_view line);
// True when the line, trimmed and upper-cased, is "GO" or begins with "GO" followed by something
// other than a letter A-Z or an underscore ("GO;", "go -- end"; not "GOTO", "GO_X").
bool isGoLine(std::string_view line);
// The message of a failed dbo check, or nothing when the line passes: a line beginning (in its
// first column) with "CREATE PROCEDURE", "CREATE FUNCTION", "CREATE VIEW" or "CREATE TRIGGER",
// separated by one blank, must name the schema dbo somewhere.
std::optional<std::string> dboCheckMessage(std::string_view line);

// Splits the script (lines separated by CR LF) into statements, handing each to `onStatement` as
// it is found: the lines of one batch, each followed by CR LF, without empty lines, whole-line
// comments, block comments and the GO line; the script's last line, when no GO line, without CR
// LF. A failed dbo check ends the split: its message is returned and the statement being built is
// not handed over. An error of `onStatement` ends the split too.
std::optional<std::string> splitScript(std::string_view script,
                                       const std::function<void(std::string&&)>& onStatement);

}  // namespace dbpatch
