// Case folding of UTF-8 text, and the comparison, search and replacement without regard to case
// built on it: ASCII letters and the letters of the Latin-1 supplement (among them the German
// umlauts), which is what the system's texts contain.
#include <string>
#include <string_view>

#include "com/convert.h"

namespace com {

namespace {

// Second byte of a two-byte sequence starting with 0xC3: U+00C0..U+00DE are capitals of
// U+00E0..U+00FE, except the multiplication and division signs (U+00D7, U+00F7).
bool isUpperLatin1Tail(unsigned char b) { return b >= 0x80 && b <= 0x9E && b != 0x97; }
bool isLowerLatin1Tail(unsigned char b) { return b >= 0xA0 && b <= 0xBE && b != 0xB7; }

template <bool ToLower>
std::string foldCase(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c < 0x80) {
      if (ToLower && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
      if (!ToLower && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      auto t = static_cast<unsigned char>(out[i + 1]);
      if (ToLower && isUpperLatin1Tail(t)) out[i + 1] = static_cast<char>(t + 0x20);
      if (!ToLower && isLowerLatin1Tail(t)) out[i + 1] = static_cast<char>(t - 0x20);
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string lowerCase(std::string_view text) { return foldCase<true>(text); }
std::string upperCase(std::string_view text) { return foldCase<false>(text); }

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;  // folding keeps the byte length
  // Byte by byte without allocating: member look-up by name runs on every late-bound call.
  bool afterC3 = false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (afterC3) {
      if (isUpperLatin1Tail(x)) x += 0x20;
      if (isUpperLatin1Tail(y)) y += 0x20;
      afterC3 = false;
    } else {
      if (x >= 'A' && x <= 'Z') x += 32;
      if (y >= 'A' && y <= 'Z') y += 32;
      afterC3 = x == 0xC3;
    }
    if (x != y) return false;
  }
  return true;
}

size_t findNoCase(std::string_view text, std::string_view what, size_t from) {
  // Folding keeps the byte length, so a place in the folded text is the same place in `text`.
  return lowerCase(text).find(lowerCase(what), from);
}

std::string replaceNoCase(std::string_view text, std::string_view what, std::string_view with) {
  if (what.empty()) return std::string(text);
  const std::string folded = lowerCase(text), needle = lowerCase(what);
  std::string out;
  size_t done = 0;
  for (size_t at = folded.find(needle); at != std::string::npos; at = folded.find(needle, done)) {
    out.append(text.substr(done, at - done)).append(with);
    done = at + what.size();
  }
  return out.append(text.substr(done));
}

}  // namespace com
