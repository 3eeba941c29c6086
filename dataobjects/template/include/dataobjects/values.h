#pragma once
// Readers of row-buffer values and writers of SQL text, as every data class uses them.
#include <cstdint>
#include <string>
#include <string_view>

#include "com/variant.h"

namespace dataobjects {

// The value as text; Null and Empty give "".
std::string textOf(const com::Variant& v);
// The same into `out`, reusing its storage: a row read does it for every row.
void assignText(std::string& out, const com::Variant& v);
// The numeric value of the text (its leading number, 0 when there is none).
double numberOf(const com::Variant& v);
// The Long and the Byte of the numeric value of the text (so that empty gives 0).
int32_t longOf(const com::Variant& v);
uint8_t byteOf(const com::Variant& v);

// `text` as an SQL text literal: in single quotes, each single quote inside doubled.
std::string sqlText(std::string_view text);
// A Long as "Str" writes it: decimal, with a leading blank when it is not negative.
std::string strOf(int32_t n);

}  // namespace dataobjects
