#pragma once
// The variant kind of a result column, decided by the column's declared type, and the
// conversion of a database value into that kind.
#include <cstdint>
#include <string_view>

#include "com/variant.h"
#include "tsql/database.h"

namespace rowsetcore {

enum class ValueKind {
  Auto,
  Date,
  Long,
  Integer,
  Byte,
  Boolean,
  Currency,
  Double,
  Single,
  String,
  Binary
};

// DATETIME gives Date, INT Long, SMALLINT Integer, TINYINT Byte, BIT Boolean, MONEY and DECIMAL
// Currency, FLOAT Double, REAL Single, text String; no declared type (an expression): by value.
ValueKind kindOfDeclType(std::string_view declType);

// One value of a result row, borrowed from where it is held (the layer's value or the current
// row of a cursor), so that converting it copies its text once at most.
using Cell = tsql::CellView;
Cell cellOf(const tsql::Value& v);

// NULL is always Null. A value that does not fit the column's kind (text in a number column)
// keeps the kind it has, so that nothing is lost.
com::Variant toVariant(const Cell& v, ValueKind kind);
inline com::Variant toVariant(const tsql::Value& v, ValueKind kind) {
  return toVariant(cellOf(v), kind);
}
// The same into `out`, which keeps its text buffer when it held a text already.
void assignVariant(com::Variant& out, const Cell& v, ValueKind kind);

// "YYYY-MM-DD[ HH:MM:SS[.fff]]" -> days since 30.12.1899; false when the text is no such date.
bool dateTextToDays(std::string_view text, double& days);

}  // namespace rowsetcore
