// UTF-8 to UTF-16 and back for the wide ODBC calls (the layer's own UTF-8 reader and writer).
#include "odbc/wide_text.h"

#include "support/text_fold.h"

namespace tsql::odbc {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

WideText toWide(std::string_view utf8) {
  WideText out;
  out.reserve(utf8.size());
  for (char32_t c : detail::decodeUtf8(utf8)) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x10000) {
      out += static_cast<SQLWCHAR>(c);
    } else {
      out += static_cast<SQLWCHAR>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<SQLWCHAR>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string toUtf8(const SQLWCHAR* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    const char32_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      detail::appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      detail::appendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
  }
  return out;
}

}  // namespace tsql::odbc
