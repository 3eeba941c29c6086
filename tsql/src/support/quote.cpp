// Quoting of names and text literals (see tsql/quote.h).
#include "tsql/quote.h"

namespace tsql {

std::string enclosed(std::string_view text, char open, char close) {
  std::string out;
  out.reserve(text.size() + 2);
  out += open;
  for (char c : text) {
    if (c == close) out += close;
    out += c;
  }
  out += close;
  return out;
}

std::string quoteName(std::string_view name) { return enclosed(name, '[', ']'); }
std::string quoteText(std::string_view text) { return enclosed(text, '\'', '\''); }
std::string quoteUnicodeText(std::string_view text) { return "N" + quoteText(text); }

}  // namespace tsql
