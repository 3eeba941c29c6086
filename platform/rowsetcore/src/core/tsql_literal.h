#pragma once
// Values of the row buffer written as T-SQL literals for a column of a given kind (quoted by the
// layer's quoting, as names are): the statements that the record set composes for its edits carry
// no text of the caller outside a quoted literal.
#include <string>
#include <string_view>

#include "com/variant.h"
#include "tsql/quote.h"
#include "value_kind.h"

namespace rowsetcore {

// The literal of `v` for a column of `kind`. Null, the zero date and an empty text for a date
// give NULL. A value that does not convert raises the conversion's error (13, 6) or the
// layer's date error (241).
std::string tsqlLiteral(const com::Variant& v, ValueKind kind);

// A date value (days since 30.12.1899) as the layer stores it: "YYYY-MM-DD HH:MM:SS".
std::string dateText(double days);

}  // namespace rowsetcore
