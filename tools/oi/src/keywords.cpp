#include "keywords.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace oi {
namespace {
constexpr std::array<std::string_view, 5> kFunctions = {"CreateObject", "UBound", "LBound", "Join",
                                                        "TypeName"};
constexpr std::array<std::string_view, 10> kStatementWords = {
    "Set", "Print", "Execute", "Dump", "Nothing", "True", "False", "Empty", "Null", "Rem"};
}  // namespace

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool isBuiltinFunction(std::string_view name) {
  return std::any_of(kFunctions.begin(), kFunctions.end(),
                     [&](std::string_view f) { return sameName(f, name); });
}

bool isKeyword(std::string_view name) {
  return isBuiltinFunction(name) ||
         std::any_of(kStatementWords.begin(), kStatementWords.end(),
                     [&](std::string_view w) { return sameName(w, name); });
}

}  // namespace oi
