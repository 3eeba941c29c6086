#pragma once
// The message kinds of a message template: the property "Nachrichtenart", a list of kind numbers
// joined by "," ("12,30"). Templates of the message application must offer kind 26.
#include <cstdint>
#include <string_view>

namespace dbpatch {

inline constexpr int32_t kMessageKindRequired = 26;

// True when an element of the list is the kind number `kind`. An element is a kind number when
// it is a whole decimal number, blanks around it allowed (" 26", "026"); any other element
// ("Fax", "", "26a", "2.6e1") is no kind number, matches no kind and stays in the list as it is.
bool listHasKind(std::string_view list, int32_t kind);

}  // namespace dbpatch
