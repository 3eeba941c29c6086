#pragma once
// Result tables of Execute: a header line with the column names, then one tab-separated line
// per row.
#include <string>

#include "tsql/database.h"

namespace oi {

// A value of the database as the table shows it: Null as Null, numbers under the regional
// setting in force (a decimal comma under the German one), a blob as 0x and hex digits.
std::string cellText(const tsql::Value& value);

std::string resultTable(const tsql::ResultSet& result);

}  // namespace oi
