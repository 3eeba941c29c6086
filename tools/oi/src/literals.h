#pragma once
// The values of number and date literals.
#include <optional>
#include <string_view>

#include "com/variant.h"

namespace oi {

// A number literal ("12", "-3", "7.5", "1e3"): Integer when it fits 16 bits, else Long when it
// fits 32 bits, else Double, as the platform types its literals. Nullopt when it is no number.
std::optional<com::Variant> numberLiteral(std::string_view text);

// The text between the hashes of a date literal: "2021-07-01", "01.07.2021" or "7/1/2021",
// optionally followed by a time "13:45" or "13:45:30". Nullopt when it is no valid date.
std::optional<com::Variant> dateLiteral(std::string_view text);

}  // namespace oi
