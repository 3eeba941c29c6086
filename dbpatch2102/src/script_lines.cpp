#include "script_lines.h"

#include <vector>

namespace dbpatch {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";  // character 160 in UTF-8

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

std::vector<std::string_view> splitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  if (text.empty()) return parts;  // an empty text has no line at all
  size_t start = 0;
  for (size_t pos; (pos = text.find(separator, start)) != std::string_view::npos;
       start = pos + separator.size())
    parts.push_back(text.substr(start, pos - start));
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

std::string blanksForTabs(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\t') {
      out += ' ';
    } else if (line.substr(i, kNoBreakSpace.size()) == kNoBreakSpace) {
      out += ' ';
      i += kNoBreakSpace.size() - 1;
    } else {
      out += line[i];
    }
  }
  return out;
}

std::string_view trimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isCommentStart(std::string_view line) {
  const size_t open = line.find("/*");
  if (open == std::string_view::npos) return false;
  const size_t dashes = line.find("--");
  if (dashes != std::string_view::npos && dashes < open) return false;
  return line.find("*/", open) == std::string_view::npos;
}

bool isCommentEnd(std::string_view line) { return line.find("*/") != std::string_view::npos; }

bool isGoLine(std::string_view line) {
  const std::string text = upperAscii(trimBlanks(line));
  if (!text.starts_with("GO")) return false;
  if (text.size() == 2) return true;
  const char next = text[2];
  return !((next >= 'A' && next <= 'Z') || next == '_');
}

std::optional<std::string> dboCheckMessage(std::string_view line) {
  if (!upperAscii(trimBlanks(line)).starts_with("CREATE ")) return std::nullopt;
  // The word is taken from the line split at single blanks, so an indented CREATE or two blanks
  // after it leave an empty second part, which passes.
  const std::vector<std::string_view> words = splitAt(line, " ");
  const std::string second = words.size() > 1 ? upperAscii(words[1]) : std::string();
  const bool needsSchema =
      second == "PROCEDURE" || second == "FUNCTION" || second == "VIEW" || second == "TRIGGER";
  if (!needsSchema || upperAscii(line).find("DBO") != std::string::npos) return std::nullopt;
  return "In der Zeile " + std::string(kCrLf) + std::string(line) + std::string(kCrLf) +
         "fehlt die DBO-Angabe!" + std::string(kCrLf);
}

std::optional<std::string> splitScript(std::string_view script,
                                       const std::function<void(std::string&&)>& onStatement) {
  const std::vector<std::string_view> lines = splitAt(script, kCrLf);
  std::string statement;
  std::string pending;
  bool inComment = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    if (!pending.empty()) {
      statement += pending;
      statement += kCrLf;
    }
    pending = blanksForTabs(lines[i]);
    if (trimBlanks(pending).starts_with("--")) pending.clear();
    if (inComment) {
      if (isCommentEnd(pending)) inComment = false;
      pending.clear();
    } else {
      if (auto message = dboCheckMessage(pending)) return message;
      if (isCommentStart(pending)) {
        pending.clear();
        inComment = true;
      }
    }
    const bool go = isGoLine(pending);
    if ((go && !inComment) || last) {
      if (last && !go) statement += pending;
      pending.clear();
      if (!statement.empty()) {
        onStatement(std::move(statement));
        statement.clear();
      }
    }
  }
  return std::nullopt;
}

}  // namespace dbpatch
