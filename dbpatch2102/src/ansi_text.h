#pragma once
// Text stored in the ANSI code page of the suite's platform (Windows-1252), as the embedded
// scripts are, turned into the UTF-8 text that the module works with.
#include <string>
#include <string_view>

namespace dbpatch {

// Every byte becomes its Windows-1252 character; the five bytes that the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number,
// as the platform's conversion does. Line ends are kept as they are.
std::string windows1252ToUtf8(std::string_view bytes);

}  // namespace dbpatch
