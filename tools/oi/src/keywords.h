#pragma once
// The reserved words of the language. Names compare without regard to case.
#include <string_view>

namespace oi {

bool sameName(std::string_view a, std::string_view b);  // ASCII case folded
bool isKeyword(std::string_view name);
bool isBuiltinFunction(std::string_view name);

}  // namespace oi
