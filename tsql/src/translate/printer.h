#pragma once
// Prints SQLite SQL from the syntax tree of a query or DML statement. Variables become
// numbered parameters (?1, ?2, ...) whose names the caller binds; text compares get the
// case-insensitive collation where no column brings it; date texts are normalised.
#include <functional>
#include <string>
#include <vector>

#include "functions/dates.h"
#include "schema/schema_cache.h"
#include "syntax/ast.h"
#include "translate/numeric_type.h"

namespace tsql::detail {

// What the printer needs to know about the variables of the running batch.
class VariableTypes {
 public:
  virtual ~VariableTypes() = default;
  // false when the variable is not declared
  virtual bool typeOf(const std::string& name, VType& type) const = 0;
  // decimals of a DECIMAL or MONEY variable in its text form, -1 for other types
  virtual int textScaleOf(const std::string& name) const { return -1; }
  // the declared type of a variable; false when the variable is not declared
  virtual bool declaredTypeOf(const std::string& name, TypeName& type) const { return false; }
};

struct Printed {
  std::string sql;
  VType type = VType::Unknown;
  bool isColumn = false;   // a plain column reference (brings its own collation)
  bool isLiteral = false;  // a constant text or number
  std::string literal;     // the text of a constant string
  int scale = -1;          // decimals of a DECIMAL or MONEY value when it becomes text
  NumericType num;         // the exact numeric type, where it is known before a row is read
  int length = -1;         // characters of a text of declared length, -1 for MAX or unknown
  std::string unchecked;   // whole-number arithmetic without its range check, for a longer chain
  bool national = false;   // NVARCHAR, NCHAR, NTEXT: two bytes a character
  int bytes = 0;           // the storage size of a fixed-size type; 0 when not known
};

// COUNT, SUM, MIN ... (the name in upper case)
bool isAggregate(const std::string& upper);
// a text, or a value whose type shows only in the row (printer_operators.cpp)
bool textLike(VType t);
// the type of arithmetic on two numbers: FLOAT over DECIMAL over the integers
VType widerNumeric(VType a, VType b);

// A part of an expression that is printed as a column of one statement and read as a parameter
// by another (see run/assignment_rows.cpp).
struct LiftedPart {
  const Expr* expr = nullptr;
  std::string param;  // the name it is bound under in the second statement
  Printed printed;    // as printed in the first: its type and decimals
};

class Printer {
 public:
  Printer(SchemaCache& schema, const VariableTypes* vars, DateOrder order = DateOrder::DMY)
      : schema_(schema), vars_(vars), order_(order) {}

  std::string query(const Query& q);
  std::string statement(const Statement& s);  // SELECT, INSERT, UPDATE, DELETE
  Printed expr(const Expr& e);
  // the result column kinds of the last query printed at the outermost level
  const std::vector<VType>& resultTypes() const { return resultTypes_; }
  // parameter names in the order of their numbers
  const std::vector<std::string>& parameters() const { return params_; }
  // the SQLite name of a table (maps dbo., sys., INFORMATION_SCHEMA.)
  // The SQLite name of a table or view as written in T-SQL (catalogue views mapped to the
  // layer's); tableName also makes the catalogue views of the connection when it names one.
  static std::string mappedName(const Name& n);
  std::string tableName(const Name& n);
  // the table an INSERT, UPDATE or DELETE writes (an alias of its FROM list resolved)
  static std::string dmlTarget(const Statement& s);
  static std::string quote(std::string_view ident);
  static std::string stringLiteral(std::string_view text);
  // 1087 when `n` names a table variable that is not declared
  static void requireTableVariable(const Name& n, SchemaCache& schema);
  void requireTableVariable(const Name& n) { requireTableVariable(n, schema_); }

  // a value written into a column of this kind: date texts normalised, bits folded to 0/1
  std::string convertForColumn(const Printed& value, VType target);
  std::string convertForColumn(const Printed& value, const ColumnInfo& column);
  Printed function(const Expr& e);
  Printed dataLength(const Expr& e);  // DATALENGTH by the argument's type (printer_datalength.cpp)
  Printed cast(const Expr& e);
  // `e` printed where `sources` are the tables of the FROM list (MERGE's target and source)
  Printed exprOver(const Expr& e, const std::vector<const TableRef*>& sources);
  Printed assignedOver(const Assignment& a, const std::vector<const TableRef*>& sources);
  // `q` with `extra` as one more column at the end of its (first) select list
  std::string queryWithExtra(const Query& q, std::string extra) {
    extraItem_ = std::move(extra);
    return query(q);
  }
  void typedByFirstArgument(const Expr& e, const std::string& upper, Printed& p);

  // The next query printed gets `parts` as the select list of its outermost SELECT instead of
  // its own items; each part's `printed` is filled in.
  void selectParts(std::vector<LiftedPart>& parts) { selectParts_ = &parts; }
  // Every expression of `parts` is printed as its parameter, with the type it had as a column.
  void substituteParts(const std::vector<LiftedPart>& parts) { substitutes_ = &parts; }

 private:
  struct Source {
    std::string alias;  // lower case: alias or table name
    std::string table;  // lower case table name
    const TableInfo* info = nullptr;
    std::vector<std::pair<std::string, VType>> derived;  // subquery columns
  };
  struct Scope {
    std::vector<Source> sources;
  };

  std::string selectCore(const SelectCore& c, const Query* single, bool wrapTop,
                         std::vector<VType>* types);
  std::string fromList(const std::vector<TableRefPtr>& from);
  std::string tableRef(const TableRef& t);
  void registerSources(const TableRef& t, Scope& scope);
  void registerTable(const Name& name, const TableInfo* info);  // into the innermost scope
  std::string orderBy(const std::vector<OrderItem>& items);
  // a text that brings no collation of a column gets the default one, so that DISTINCT, UNION,
  // GROUP BY, ORDER BY and MIN/MAX of texts compare as SQL Server does
  std::string collated(const Printed& p, const Expr& e);
  std::string insert(const Statement& s);
  std::string update(const Statement& s);
  Printed assignedValue(const Assignment& a);  // the value an UPDATE's SET gives its column
  std::string remove(const Statement& s);
  std::string param(const std::string& name);
  VType columnType(const Name& n, bool& found, int* scale = nullptr,
                   std::string* declType = nullptr);
  // the arithmetic of two exact numbers with SQL Server's result type; false for other operands
  bool exactArithmetic(const std::string& op, const Printed& l, const Printed& r, Printed& out);
  // one member per kind of expression node, called by expr()
  Printed nullLiteral();  // printer_literals.cpp
  Printed integerLiteral(const Expr& e);
  Printed realLiteral(const Expr& e);
  Printed textLiteral(const Expr& e);
  Printed binaryLiteral(const Expr& e);
  Printed column(const Expr& e);  // printer_names.cpp
  Printed star(const Expr& e);
  Printed variable(const Expr& e);
  Printed unary(const Expr& e);  // printer_operators.cpp
  Printed binaryOperator(const Expr& e);
  Printed collate(const Expr& e);
  Printed caseExpr(const Expr& e);  // printer_case.cpp
  Printed subquery(const Expr& e);  // printer_subqueries.cpp
  Printed exists(const Expr& e);
  Printed inQuery(const Expr& e);
  Printed inList(const Expr& e);  // printer_predicates.cpp
  Printed between(const Expr& e);
  Printed like(const Expr& e);
  Printed isNull(const Expr& e);
  // implicit conversions by data type precedence (printer_conversion.cpp): a text value as
  // the number type `target` (as BIT when `bit`); the text one of two operands converted to
  // the other's number type; the text values among the branches of a CASE converted to the
  // number type of higher precedence among the others, which `result` gets
  Printed textAsNumber(const Printed& text, const NumericType& target, bool bit);
  bool convertByPrecedence(Printed& l, Printed& r);
  bool convertBranches(std::vector<Printed>& values, Printed& result);
  // the number type of each column of a UNION, INTERSECT or EXCEPT whose members give it as a
  // text and as a number (unknown where nothing is converted); empty when no column is such
  std::vector<NumericType> memberConversions(const Query& q,
                                             const std::vector<std::vector<VType>>& memberTypes);
  Printed comparison(const std::string& op, const Expr& l, const Expr& r);
  Printed arithmetic(const std::string& op, const Expr& l, const Expr& r);
  std::string textCompareOperand(const Printed& l, Printed& r);
  std::string dateOperand(const Printed& p);
  std::string args(const Expr& e, size_t from = 0);

  // window functions (printer_window.cpp)
  Printed windowFunction(const Expr& e);
  std::string windowSpec(const Window& w);
  Printed stringAgg(const Expr& e);  // printer_string_agg.cpp
  // FOR XML PATH (printer_xml.cpp)
  std::string forXmlQuery(const Query& q);
  std::string xmlRow(const SelectCore& c, const ForXml& xml);
  Printed xmlValue(const Expr& e);
  const ForXml* xmlRow_ = nullptr;  // the next core printed makes one XML fragment per row
  int queryDepth_ = 0;              // queries being printed, the statement's own outermost
  bool resultColumns_ = false;      // the next core printed gives the statement's result columns
  // common table expressions (printer_cte.cpp): a table of WITH as the statement sees it
  struct CommonTableInfo {
    std::string name;     // as written
    std::string sqlName;  // quoted name in the printed SQL
    std::vector<std::pair<std::string, VType>> columns;
    // the one base table of a table that an UPDATE or DELETE writes through, and the base
    // column behind each column (empty: computed)
    Name base;
    const TableInfo* baseInfo = nullptr;
    std::vector<std::string> baseColumns;
  };
  std::string withClause(const WithClause& w, const std::string& dmlTarget);
  std::string commonTable(const CommonTable& t, bool dmlTarget);
  std::string recursiveCommonTable(const CommonTable& t, int maxRecursion);
  const CommonTableInfo* findCommonTable(const Name& n) const;
  std::string sourceName(const TableRef& t);  // a table or common table in FROM, with its alias
  // the scope of an UPDATE or DELETE through `c`: its columns (4405 when it has no one base table)
  void enterCommonTable(const Statement& s, const CommonTableInfo& c);
  std::string removeThroughCommonTable(const Statement& s, const CommonTableInfo& c);
  std::string updateThroughCommonTable(const Statement& s, const CommonTableInfo& c);
  std::vector<std::pair<std::string, VType>> namedColumns(const CommonTable& t,
                                                          const SelectCore& core,
                                                          const std::vector<VType>& types);

  std::vector<CommonTableInfo> commonTables_;
  std::string extraItem_;        // appended to the select list of the next core printed
  std::string overClause_;       // put right after the next aggregate call printed
  bool windowsAllowed_ = false;  // inside a select list or ORDER BY
  bool insideWindow_ = false;    // inside the arguments of an aggregate or window function

  SchemaCache& schema_;
  const VariableTypes* vars_;
  std::vector<Scope> scopes_;
  std::vector<std::string> params_;
  std::vector<VType> resultTypes_;
  int depth_ = 0;
  DateOrder order_;
  std::vector<LiftedPart>* selectParts_ = nullptr;
  std::vector<NumericType> memberTargets_;  // the next core's text columns become these numbers
  const std::vector<LiftedPart>* substitutes_ = nullptr;
};

}  // namespace tsql::detail
