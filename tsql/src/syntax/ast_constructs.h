#pragma once
// Syntax-tree pieces of the statements that migration scripts use beyond plain queries: window
// clauses (OVER: partition, order and frame), common table expressions (WITH) and their query
// hints.
#include "syntax/ast.h"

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
  std::string frameUnit;     // "ROWS", "RANGE" or empty (the default frame)
  FrameBound start, end;     // end is CURRENT ROW when only the start is written
  bool withinGroup = false;  // STRING_AGG(...) WITHIN GROUP (ORDER BY ...): only orderBy is set
};

// FOR XML PATH[('element')] [, TYPE] [, ROOT[('root')]]
struct ForXml {
  enum class Mode { Path, Raw, Auto } mode = Mode::Path;
  bool elements = false;  // RAW and AUTO: columns as elements instead of attributes
  std::string element = "row";
  bool type = false;
  std::string root;  // empty: none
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

namespace tsql::detail {

// DECLARE c CURSOR ... FOR SELECT ...; OPEN, FETCH, CLOSE, DEALLOCATE c; WHERE CURRENT OF c.
struct CursorSpec {
  enum class Type { Dynamic, Static, Keyset, FastForward };
  std::string name;     // lower case
  bool global = false;  // GLOBAL in DECLARE, or FETCH ... FROM GLOBAL c
  bool local = false;
  bool scroll = false;
  bool readOnly = false;
  Type type = Type::Dynamic;
  std::string queryText;          // the SELECT of DECLARE, parsed again when the cursor opens
  std::string direction;          // FETCH: NEXT, PRIOR, FIRST, LAST, ABSOLUTE, RELATIVE
  ExprPtr offset;                 // FETCH ABSOLUTE n / RELATIVE n
  std::vector<std::string> into;  // FETCH ... INTO @a, @b (lower case)
};

}  // namespace tsql::detail

namespace tsql::detail {

// OUTPUT inserted.x, deleted.y, $action ... [INTO @t|table [(columns)]] of INSERT, UPDATE,
// DELETE and MERGE.
struct OutputClause {
  std::vector<SelectItem> items;
  Name into;  // empty: the rows go to the caller
  std::vector<std::string> intoColumns;
};

}  // namespace tsql::detail

namespace tsql::detail {

// WHEN [NOT] MATCHED [BY TARGET|BY SOURCE] [AND condition] THEN UPDATE SET ... | DELETE |
// INSERT [(columns)] VALUES (...) | INSERT DEFAULT VALUES
struct MergeClause {
  enum class When { Matched, NotMatchedByTarget, NotMatchedBySource } when = When::Matched;
  enum class Action { Update, Delete, Insert } action = Action::Update;
  ExprPtr condition;
  std::vector<Assignment> sets;
  std::vector<std::string> columns;
  std::vector<ExprPtr> values;
  bool defaultValues = false;
};

// MERGE [INTO] target [AS t] USING source [AS s] ON condition WHEN ...
struct MergeSpec {
  TableRefPtr target;  // Named
  TableRefPtr source;  // Named or Subquery; for VALUES: Values with `rows`
  std::vector<std::vector<ExprPtr>> rows;
  ExprPtr on;
  std::vector<MergeClause> clauses;
};

}  // namespace tsql::detail
