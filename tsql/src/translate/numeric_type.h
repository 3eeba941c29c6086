#pragma once
// The declared types of T-SQL as the printer tracks them through an expression: the lengths
// of texts, and the exact numeric types: the
// integer widths, DECIMAL(p,s), MONEY and SMALLMONEY, and FLOAT. The result type of an
// arithmetic operator follows SQL Server's precedence and its precision/scale rules, so that a
// value is rounded where SQL Server rounds it and overflows where SQL Server raises 8115.
#include <string>
#include <string_view>

#include "syntax/ast.h"

namespace tsql::detail {

struct NumericType {
  enum class Kind { None, TinyInt, SmallInt, Int, BigInt, SmallMoney, Money, Decimal, Float };
  Kind kind = Kind::None;  // None: not a number, or its type is only known when a row is read
  int precision = 0;
  int scale = 0;

  static NumericType decimal(int p, int s) { return {Kind::Decimal, p, s}; }
  static NumericType of(Kind k);  // the fixed precision and scale of the other kinds
  bool known() const { return kind != Kind::None; }
  bool integer() const { return kind >= Kind::TinyInt && kind <= Kind::BigInt; }
  bool money() const { return kind == Kind::SmallMoney || kind == Kind::Money; }
  bool exact() const { return known() && kind != Kind::Float; }
  // the name SQL Server's overflow message gives the type
  std::string name() const;
};

// The type of a column from the declared type the layer wrote (`DECIMAL(9,2)`, `MONEY`, `INT`).
NumericType numericTypeOfDeclType(std::string_view declType);
// The type a T-SQL type name gives (`DECIMAL` with its precision and scale, `MONEY`, ...).
NumericType numericTypeOfName(std::string_view upperName, int precision, int scale, bool hasArgs);
// The type of a number literal as written: a whole number within INT is INT, beyond it and every
// number with a decimal point is DECIMAL with as many digits as it has.
NumericType numericTypeOfLiteral(std::string_view text);
// The result of `l op r` (op one of + - * / %) for two exact operands.
NumericType arithmeticResult(char op, const NumericType& l, const NumericType& r);

// Characters a value of a declared text type holds: n of (N)(VAR)CHAR(n), 1 without a length
// (a declaration), 128 for SYSNAME; -1 for MAX and every other type.
int textLengthOfType(const TypeName& t);
int textLengthOfDeclType(std::string_view declType);
// n of a declared CHAR(n) or NCHAR(n); 0 for every other type.
int fixedTextLength(std::string_view declType);
// NVARCHAR, NCHAR, NTEXT and SYSNAME keep two bytes a character.
bool nationalType(std::string_view upperName);
// The bytes a value of a fixed-size type takes (INT 4, DATE 3, DECIMAL(9,2) 5 ...), from a
// T-SQL type name or a declared type the layer wrote; 0 for texts, binaries and unknown types.
int fixedStorageBytes(std::string_view typeName, int precision);
int fixedStorageBytesOfDeclType(std::string_view declType);
// bytes of VARBINARY(n) and BINARY(n), -1 for other types and MAX
int binaryLengthOfDeclType(std::string_view declType);

}  // namespace tsql::detail
