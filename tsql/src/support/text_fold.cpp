// The text rules of the default collation (see text_fold.h): UTF-8 decoded into code points,
// compared and matched with case folded and the German letters by their own rules.
#include "support/text_fold.h"

#include <algorithm>

namespace tsql::detail {

std::vector<char32_t> decodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(c);
      ++i;
      continue;
    }                                                  // a stray byte stands for itself
    if (i + static_cast<size_t>(extra) >= s.size()) {  // a truncated sequence
      out.push_back(c);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(c);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string encodeUtf8(const std::vector<char32_t>& cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t c : cps) appendUtf8(out, c);
  return out;
}

size_t utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

char32_t foldCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if ((c >= 0xC0 && c <= 0xDE) && c != 0xD7) return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A: mostly pairs of upper (even) and lower (odd) letters
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c == 0x1E9E) return 0xDF;                               // capital sharp s
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

char32_t upperCase(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0xE0) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

std::string toLower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : decodeUtf8(s)) appendUtf8(out, foldCase(c));
  return out;
}

std::string toUpper(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : decodeUtf8(s)) appendUtf8(out, upperCase(c));
  return out;
}

const char* expansion(char32_t lower) {
  switch (lower) {
    case 0xDF:
      return "ss";  // ß (and ẞ, folded to it)
    case 0xE6:
      return "ae";  // æ
    case 0x153:
      return "oe";  // œ
    case 0x133:
      return "ij";  // ĳ
    case 0xFB00:
      return "ff";
    case 0xFB01:
      return "fi";
    case 0xFB02:
      return "fl";
    case 0xFB03:
      return "ffi";
    case 0xFB04:
      return "ffl";
    case 0xFB05:
    case 0xFB06:
      return "st";
    default:
      return nullptr;
  }
}

namespace {

// Case folded, the letters SQL Server's Windows collations expand written out (ß as "ss").
void expanded(std::string_view s, std::vector<char32_t>& out) {
  out.clear();
  for (char32_t c : decodeUtf8(s)) {
    c = foldCase(c);
    if (const char* e = expansion(c))
      for (; *e; ++e) out.push_back(static_cast<char32_t>(*e));
    else
      out.push_back(c);
  }
}

// The base letter of a lower-case Latin letter with a diacritic (0 when it has none).
char32_t baseLetter(char32_t c) {
  static const char* latin1 = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // U+00E0..U+00FF
  if (c >= 0xE0 && c <= 0xFF) {
    char b = latin1[c - 0xE0];
    return b == '/' ? 0 : static_cast<char32_t>(b);
  }
  return 0;
}

// Primary weights: case folded, expansions written out, diacritics removed.
void primary(std::string_view s, std::vector<char32_t>& out) {
  expanded(s, out);
  for (auto& c : out)
    if (char32_t b = baseLetter(c)) c = b;
}

std::string_view trimTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool isAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

int compareCi(std::string_view a, std::string_view b) {
  a = trimTrailingBlanks(a);
  b = trimTrailingBlanks(b);
  if (isAscii(a) && isAscii(b)) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      int x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
      if (x >= 'A' && x <= 'Z') x += 32;
      if (y >= 'A' && y <= 'Z') y += 32;
      if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }
  thread_local std::vector<char32_t> pa, pb;
  primary(a, pa);
  primary(b, pb);
  if (pa != pb)
    return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end()) ? -1 : 1;
  // same base letters: the accents decide, case and expansions never do (Straße = STRASSE)
  thread_local std::vector<char32_t> fa, fb;
  expanded(a, fa);
  expanded(b, fb);
  if (fa == fb) return 0;
  return std::lexicographical_compare(fa.begin(), fa.end(), fb.begin(), fb.end()) ? -1 : 1;
}

bool equalCi(std::string_view a, std::string_view b) { return compareCi(a, b) == 0; }

namespace {

bool likeAt(const std::vector<char32_t>& p, size_t pi, const std::vector<char32_t>& t, size_t ti,
            char32_t esc) {
  while (pi < p.size()) {
    char32_t c = p[pi];
    if (esc && c == esc && pi + 1 < p.size()) {
      if (ti >= t.size() || foldCase(t[ti]) != foldCase(p[pi + 1])) return false;
      pi += 2;
      ++ti;
      continue;
    }
    if (c == '%') {
      while (pi < p.size() && p[pi] == '%') ++pi;
      if (pi == p.size()) return true;
      for (size_t k = ti; k <= t.size(); ++k)
        if (likeAt(p, pi, t, k, esc)) return true;
      return false;
    }
    if (ti >= t.size()) return false;
    if (c == '_') {
      ++pi;
      ++ti;
      continue;
    }
    if (c == '[') {
      size_t close = pi + 1;
      if (close < p.size() && p[close] == '^') ++close;
      if (close < p.size() && p[close] == ']') ++close;  // "[]]" holds a bracket
      while (close < p.size() && p[close] != ']') ++close;
      if (close < p.size()) {
        bool negate = p[pi + 1] == '^';
        size_t k = pi + 1 + (negate ? 1 : 0);
        char32_t x = foldCase(t[ti]);
        bool hit = false;
        for (; k < close; ++k) {
          char32_t lo = foldCase(p[k]);
          if (k + 2 < close && p[k + 1] == '-') {
            char32_t hi = foldCase(p[k + 2]);
            if (x >= lo && x <= hi) hit = true;
            k += 2;
          } else if (x == lo) {
            hit = true;
          }
        }
        if (hit == negate) return false;
        pi = close + 1;
        ++ti;
        continue;
      }
    }
    char32_t pc = foldCase(c), tc = foldCase(t[ti]);
    if (pc == tc) {
      ++pi;
      ++ti;
      continue;
    }
    // ß in the text against "ss" in the pattern, or the other way round
    if (const char* e = expansion(tc)) {
      size_t k = 0;
      while (e[k] && pi + k < p.size() && foldCase(p[pi + k]) == static_cast<char32_t>(e[k]) &&
             !(esc && p[pi + k] == esc))
        ++k;
      if (!e[k]) {
        pi += k;
        ++ti;
        continue;
      }
    }
    if (const char* e = expansion(pc)) {
      size_t k = 0;
      while (e[k] && ti + k < t.size() && foldCase(t[ti + k]) == static_cast<char32_t>(e[k])) ++k;
      if (!e[k]) {
        ++pi;
        ti += k;
        continue;
      }
    }
    return false;
  }
  return ti == t.size();
}

}  // namespace

bool likeMatch(std::string_view pattern, std::string_view text, char32_t escape) {
  return likeAt(decodeUtf8(pattern), 0, decodeUtf8(text), 0, escape);
}

int64_t findCi(std::string_view needle, std::string_view hay, int64_t start) {
  auto n = decodeUtf8(needle);
  auto h = decodeUtf8(hay);
  if (n.empty()) return 0;
  if (start < 1) start = 1;
  for (size_t i = static_cast<size_t>(start - 1); i + n.size() <= h.size(); ++i) {
    bool match = true;
    for (size_t k = 0; k < n.size(); ++k)
      if (foldCase(h[i + k]) != foldCase(n[k])) {
        match = false;
        break;
      }
    if (match) return static_cast<int64_t>(i + 1);
  }
  return 0;
}

std::string replaceCi(std::string_view s, std::string_view find, std::string_view repl) {
  auto h = decodeUtf8(s);
  auto f = decodeUtf8(find);
  if (f.empty()) return std::string(s);
  std::string out;
  size_t i = 0;
  while (i < h.size()) {
    bool match = i + f.size() <= h.size();
    for (size_t k = 0; match && k < f.size(); ++k)
      if (foldCase(h[i + k]) != foldCase(f[k])) match = false;
    if (match) {
      out.append(repl);
      i += f.size();
    } else {
      appendUtf8(out, h[i]);
      ++i;
    }
  }
  return out;
}

}  // namespace tsql::detail
