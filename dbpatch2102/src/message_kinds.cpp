#include "message_kinds.h"

#include <charconv>

namespace dbpatch {

namespace {

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool isKind(std::string_view element, int32_t kind) {
  const std::string_view digits = trimmed(element);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too long for 64 bits is no kind number either.
  return ec == std::errc() && end == digits.data() + digits.size() && value == kind;
}

}  // namespace

bool listHasKind(std::string_view list, int32_t kind) {
  for (size_t start = 0;;) {
    const size_t comma = list.find(',', start);
    if (isKind(list.substr(start, comma == std::string_view::npos ? comma : comma - start), kind))
      return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

}  // namespace dbpatch
