#pragma once
// How the shell writes values, tables and errors.
#include <string>
#include <vector>

#include "com/error.h"
#include "com/variant.h"
#include "syntax_error.h"

namespace oi {

// A value as Print writes it: the platform's conversion to text under the regional setting in
// force, except that a Boolean is True or False, Null is Null, and an array is its elements in
// brackets, separated by ", " (the last index outermost, so a (column, row) buffer prints row by
// row). Raises what the conversion raises (an object, for example, is a type mismatch).
std::string printText(const com::Variant& value);

// Fields joined by tabs, ending with a line break.
std::string tableLine(const std::vector<std::string>& fields);

// "Error NUMBER (0xHEX): DESCRIPTION" and "Source: SOURCE", each line of a multi-line text after
// the first indented, ending with a line break.
std::string errorReport(const com::Error& error);

// "Syntax error in line L, column C: MESSAGE" with a line break.
std::string syntaxErrorReport(const SyntaxError& error);

}  // namespace oi
