#pragma once
// The statements and expressions of the shell's language, as the parser builds them.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "com/variant.h"
#include "token.h"

namespace oi {

struct Expr;
// A null ExprPtr in an argument list is an argument left out between commas.
using ExprPtr = std::unique_ptr<Expr>;
using ExprList = std::vector<ExprPtr>;

struct Literal {
  com::Variant value;
};
// A plain variable; as an argument of a member it is passed by reference.
struct Variable {
  std::string name;
};
// NAME(ARG, ...) where NAME is a variable: an element of the array it holds.
struct Element {
  std::string name;
  ExprList indexes;
};
// A built-in function (CreateObject, UBound, LBound, Join, TypeName).
struct Function {
  std::string name;  // as the language spells it
  ExprList args;
};
// OBJECT.MEMBER or OBJECT.MEMBER(ARG, ...).
struct MemberAccess {
  ExprPtr object;
  std::string member;
  ExprList args;
};
struct Negation {
  ExprPtr operand;
};

struct Expr {
  Position pos;
  // Written in brackets of its own, "(f)": as an argument it is passed by value, as in the
  // platform's language, even where it is a plain variable.
  bool bracketed = false;
  std::variant<Literal, Variable, Element, Function, MemberAccess, Negation> node;
};

// Set NAME = EXPR, Set OBJECT.MEMBER = EXPR: an object reference (or Nothing).
struct SetStatement {
  ExprPtr target;  // a Variable or a MemberAccess
  ExprPtr value;
};
// NAME = EXPR.
struct AssignStatement {
  std::string name;
  ExprPtr value;
};
// OBJECT.MEMBER = EXPR or OBJECT.MEMBER(ARG, ...) = EXPR.
struct LetStatement {
  ExprPtr target;  // a MemberAccess
  ExprPtr value;
};
// OBJECT.MEMBER ARG, , ARG: a call whose result is dropped.
struct CallStatement {
  ExprPtr call;  // a MemberAccess with the arguments
};
struct PrintStatement {
  ExprList values;
};
struct ExecuteStatement {
  ExprPtr batch;
};
struct DumpStatement {
  ExprPtr object;
};

struct Statement {
  Position pos;
  std::variant<SetStatement, AssignStatement, LetStatement, CallStatement, PrintStatement,
               ExecuteStatement, DumpStatement>
      node;
};

}  // namespace oi
