#pragma once
// Result tables of Execute: a header line with the column names, then one tab-separated line
// per row.
#include <string>
#include <vector>

#include "tsql/database.h"

namespace oi {

// A value of the database as the table shows it: Null as Null, numbers under the regional
// setting in force (a decimal comma under the German one), a blob as 0x and hex digits.
std::string cellText(const tsql::Value& value);

// The header line of a result: its column names.
std::string headerLine(const std::vector<tsql::Column>& columns);
// The line of one row.
std::string rowLine(const std::vector<tsql::Value>& row);
std::string resultTable(const tsql::ResultSet& result);

}  // namespace oi
