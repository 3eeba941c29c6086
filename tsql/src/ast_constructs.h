#pragma once
// Syntax-tree pieces of the statements that migration scripts use beyond plain queries: window
// specifications (OVER), common table expressions (WITH) and their query hints.
#include "ast.h"

namespace tsql::detail {

// One end of a window frame: UNBOUNDED PRECEDING, n PRECEDING, CURRENT ROW, n FOLLOWING,
// UNBOUNDED FOLLOWING.
struct FrameBound {
  enum class Kind {
    UnboundedPreceding,
    Preceding,
    CurrentRow,
    Following,
    UnboundedFollowing
  } kind = Kind::CurrentRow;
  ExprPtr offset;  // Preceding, Following
};

// OVER ([PARTITION BY ...] [ORDER BY ...] [ROWS|RANGE frame])
struct Window {
  std::vector<ExprPtr> partitionBy;
  std::vector<OrderItem> orderBy;
  std::string frameUnit;  // "ROWS", "RANGE" or empty (the default frame)
  FrameBound start, end;  // end is CURRENT ROW when only the start is written
};

struct CommonTable {
  std::string name;
  std::vector<std::string> columns;  // name (a, b) AS (...): empty when the query names them
  QueryPtr query;
};

// WITH a AS (...), b AS (...) before a SELECT, INSERT, UPDATE or DELETE, and the statement's
// OPTION (MAXRECURSION n).
struct WithClause {
  std::vector<CommonTable> tables;
  int maxRecursion = 100;  // SQL Server's default; 0 = no limit
};

}  // namespace tsql::detail
