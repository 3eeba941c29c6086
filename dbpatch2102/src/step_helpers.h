#pragma once
// What the migration steps of the areas compose their host calls from: column definitions in the
// order the steps list them, text literals for SQL, the column/literal pairs of an inserted row,
// the decimal text of a number, and the installation type of the global service object.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "com/variant.h"
#include "updatehost/records.h"

namespace dbpatch {

// A column definition written as the steps list it: name, data-type code, attribute, size,
// default, description.
updatehost::DBUColumnDef columnDef(std::string name, int32_t dataType, int32_t attribute,
                                   int32_t size = 0, std::string sDefault = {},
                                   std::string description = {});

// The text as a T-SQL string literal: in single quotes, every single quote doubled.
std::string sqlText(std::string_view text);

// The fields of UpdatePublics.gInsertRecord: a string array (0 To 1, 0 To n) of column names
// (0, k) and SQL literals (1, k), in the order given.
com::Array insertFields(const std::vector<std::pair<std::string, std::string>>& fields);

// A whole number of any size as decimal text, as the platform writes a number that has no
// fraction ("20210315123045", never an exponent).
std::string decimalText(double number);

// The installation type that the global service object reports (1, 2 or another value).
int32_t installationType();

}  // namespace dbpatch
