#pragma once
// A value read from the database as the Variant its column's declared type gives it: DATETIME
// Date, INT Long, SMALLINT Integer, TINYINT Byte, BIT Boolean, MONEY and DECIMAL Currency, FLOAT
// and REAL Double, text String, NULL Null. A value of an expression (no declared type) takes the
// kind of what SQLite holds: a whole number Long (Double beyond 32 bits), a real Double, text
// String.
#include <string>

#include "com/variant.h"
#include "tsql/database.h"

namespace updatehost {

com::Variant toVariant(const tsql::Value& value, const std::string& declaredType);

// "YYYY-MM-DD HH:MM:SS" of a date value (days since 30.12.1899), the form dates are stored in.
std::string storedDateText(double days, bool withTime);

}  // namespace updatehost
