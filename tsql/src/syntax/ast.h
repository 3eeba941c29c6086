#pragma once
// The syntax tree of T-SQL statements as the parser builds them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tsql::detail {

struct Expr;
struct Query;
struct Window;
struct WithClause;
struct CursorSpec;
struct OutputClause;
struct ForXml;
struct MergeSpec;
struct Statement;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;
using StmtPtr = std::unique_ptr<Statement>;

// A possibly qualified name: [server.][database.][schema.]name, parts as written.
struct Name {
  std::vector<std::string> parts;
  const std::string& last() const { return parts.back(); }
  std::string schema() const { return parts.size() >= 2 ? parts[parts.size() - 2] : std::string(); }
  bool empty() const { return parts.empty(); }
};

// A name in a schema other than dbo, sys and INFORMATION_SCHEMA becomes "schema.name" in its
// last part (the name SQLite and the object table know it by), its schema part "dbo".
void foldSchema(Name& n);

// A T-SQL data type: name in upper case, length (-1 = MAX), precision and scale.
struct TypeName {
  std::string name;
  int length = 0;  // 0 = none given
  int precision = 0;
  int scale = 0;
  bool hasArgs = false;
};

enum class ExprKind {
  Null,
  Integer,   // text = digits
  Real,      // text = number as written
  String,    // text = value
  Binary,    // text = hex digits
  Column,    // name = qualified column
  Star,      // name = qualifier (empty for *)
  Variable,  // text = @name (lower case)
  Unary,     // op: "-", "+", "~", "NOT"
  Binary_,   // op: arithmetic, comparison, AND, OR, "||"
  Function,  // name = function name; args; distinct; star (COUNT(*))
  Cast,      // args[0]; type; (CONVERT: args[1] = style, isConvert)
  Case,      // args: [operand], when, then, ..., [else]; hasOperand, hasElse
  Subquery,  // query
  Exists,    // query
  InList,    // args[0] IN (args[1..]); negated
  InQuery,   // args[0] IN (query); negated
  Between,   // args[0] BETWEEN args[1] AND args[2]; negated
  Like,      // args[0] LIKE args[1] [ESCAPE args[2]]; negated
  IsNull,    // args[0] IS [NOT] NULL; negated
  Collate,   // args[0] COLLATE text
};

struct Expr {
  ExprKind kind = ExprKind::Null;
  std::string text;
  std::string op;
  Name name;
  std::vector<ExprPtr> args;
  QueryPtr query;
  TypeName type;
  bool negated = false;
  bool distinct = false;
  bool star = false;
  bool hasOperand = false;
  bool hasElse = false;
  bool isConvert = false;
  bool parenthesised = false;
  bool national = false;         // N'...': an NVARCHAR constant
  std::unique_ptr<Window> over;  // f(...) OVER (...): a window function (ast_constructs.h)

  Expr();
  ~Expr();
  explicit Expr(ExprKind k);
};

enum class JoinType { Inner, Left, Right, Full, Cross, Comma };

struct TableRef;
using TableRefPtr = std::unique_ptr<TableRef>;

struct TableRef {
  enum class Kind { Named, Subquery, Join, Values } kind = Kind::Named;
  Name name;          // Named
  std::string alias;  // Named, Subquery
  QueryPtr query;     // Subquery
  JoinType join = JoinType::Inner;
  TableRefPtr left, right;  // Join
  ExprPtr on;               // Join
  bool parenthesised = false;
  std::vector<std::string> columnAliases;
};

struct SelectItem {
  ExprPtr expr;
  std::string alias;     // AS alias, alias = expr, or expr alias
  std::string assignTo;  // SELECT @v = expr (lower-case variable name)
  std::string assignOp;  // "=", "+=", ...
};

struct OrderItem {
  ExprPtr expr;
  bool desc = false;
};

// One SELECT ... FROM ... WHERE ... GROUP BY ... HAVING.
struct SelectCore {
  bool distinct = false;
  ExprPtr top;
  bool topPercent = false;
  std::vector<SelectItem> items;
  Name into;  // SELECT ... INTO table
  std::vector<TableRefPtr> from;
  ExprPtr where;
  std::vector<ExprPtr> groupBy;
  ExprPtr having;
  std::vector<OrderItem> orderBy;  // only inside a parenthesised member of a compound
};

// A query: cores joined by UNION [ALL] / EXCEPT / INTERSECT, with one ORDER BY.
struct Query {
  std::vector<SelectCore> cores;
  std::vector<std::string> setOps;  // between cores: "UNION", "UNION ALL", "EXCEPT", "INTERSECT"
  std::vector<OrderItem> orderBy;
  ExprPtr offset, fetch;             // ORDER BY ... OFFSET n ROWS FETCH NEXT m ROWS ONLY
  std::unique_ptr<WithClause> with;  // WITH name AS (...) before the statement (ast_constructs.h)
  std::unique_ptr<ForXml> forXml;    // ... FOR XML PATH(...)
};

// --- DDL pieces ---------------------------------------------------------------------------

struct ColumnDef;

enum class ConstraintKind { PrimaryKey, Unique, ForeignKey, Check, Default, NotNull, Null };

struct ConstraintDef {
  ConstraintKind kind = ConstraintKind::Check;
  std::string name;                  // CONSTRAINT name, empty when none
  std::vector<std::string> columns;  // PK/UNIQUE/FK columns (table level)
  std::vector<bool> descending;
  Name refTable;  // FK
  std::vector<std::string> refColumns;
  std::string onDelete, onUpdate;  // "CASCADE", "SET NULL", "NO ACTION", "SET DEFAULT"
  ExprPtr expr;                    // CHECK / DEFAULT
  std::string exprText;            // DEFAULT / CHECK as written
  std::string forColumn;           // DEFAULT ... FOR column
  bool clustered = false;
};

struct ColumnDef {
  std::string name;
  TypeName type;
  bool identity = false;
  int64_t identitySeed = 1, identityStep = 1;
  std::optional<bool> nullable;            // NULL / NOT NULL as given
  std::vector<ConstraintDef> constraints;  // column constraints (PK, UNIQUE, FK, CHECK, DEFAULT)
  std::string collation;
  bool rowguid = false;
};

struct IndexColumn {
  std::string name;
  bool desc = false;
};

// --- Statements ----------------------------------------------------------------------------

// clang-format off
enum class StmtKind {
  Select, Insert, Update, Delete,
  CreateTable, CreateIndex, DropTable, DropIndex, AlterTable, CreateView, DropView,
  CreateProcedure, DropProcedure, CreateFunction, DropFunction, CreateTrigger, DropTrigger,
  Declare, Set, SetOption, Print, If, While, Block, Break, Continue, Return, Goto, Label,
  TryCatch, Raiserror, Throw, BeginTran, CommitTran, RollbackTran, SaveTran, Exec, ExecSql,
  UpdateStatistics, Truncate, Use, AlterDatabase, CheckIdent, Empty, CreateSchema, DropSchema,
  DeclareCursor, OpenCursor, FetchCursor, CloseCursor, DeallocateCursor, Waitfor, Merge,
};
// clang-format on

struct Assignment {
  Name column;           // target column (UPDATE) ...
  std::string variable;  // ... or @variable (SET @v = col = expr also fills both)
  std::string op = "=";
  ExprPtr value;
};

struct VariableDecl {
  std::string name;  // lower case, with @
  TypeName type;
  ExprPtr init;
  bool isTable = false;
  StmtPtr tableDef;  // DECLARE @t TABLE (...): the table as a CREATE TABLE of the name @t
};

struct ProcParam {
  std::string name;  // lower case, with @
  TypeName type;
  ExprPtr defaultValue;
  bool output = false;
};

struct ExecArg {
  std::string name;  // @param = ..., empty when positional
  ExprPtr value;
  bool output = false;
  bool isDefault = false;
};

enum class AlterAction {
  AddColumns,
  AddConstraint,
  DropConstraint,
  DropColumn,
  AlterColumn,
  CheckConstraint,
  NoCheckConstraint,
  Rename
};

struct Statement {
  StmtKind kind = StmtKind::Empty;
  size_t begin = 0, end = 0;  // offsets of the statement's text in the batch
  int line = 0;               // of its first word, counted from the start of its batch (ERROR_LINE)
  std::string sourceText;     // the statement's own text

  // SELECT / subquery sources
  QueryPtr query;
  // INSERT
  Name table;
  std::vector<std::string> columns;
  std::vector<std::vector<ExprPtr>> values;
  bool defaultValues = false;
  StmtPtr execSource;  // INSERT ... EXEC
  // UPDATE / DELETE
  std::vector<Assignment> sets;
  std::vector<TableRefPtr> from;
  ExprPtr where;
  ExprPtr top;
  // DDL
  std::vector<ColumnDef> columnDefs;
  std::vector<ConstraintDef> constraints;
  std::string name2;  // index name, constraint name, new name ...
  bool unique = false;
  bool clustered = false;
  std::vector<IndexColumn> indexColumns;
  std::vector<std::string> includeColumns;
  AlterAction alter = AlterAction::AddColumns;
  bool ifExists = false;
  bool withCheck = false;
  std::vector<Name> names;  // DROP TABLE a, b
  // ALTER DATABASE: option and value
  std::vector<std::pair<std::string, std::string>> databaseOptions;
  // control flow
  std::vector<VariableDecl> decls;
  ExprPtr expr;               // IF/WHILE condition, PRINT/RETURN value, RAISERROR message
  std::vector<ExprPtr> args;  // RAISERROR/THROW arguments
  StmtPtr thenStmt, elseStmt;
  std::vector<StmtPtr> body;       // BEGIN ... END, TRY block
  std::vector<StmtPtr> catchBody;  // CATCH block
  std::string option;              // SET option name, label name, transaction name
  std::string optionValue;
  std::vector<std::string> raiserrorWith;
  // procedures and functions
  std::vector<ProcParam> params;
  TypeName returns;
  std::string definitionText;  // the whole CREATE text, kept in the catalogue
  bool orAlter = false;
  bool isAlter = false;
  std::string returnVariable;  // EXEC @rc = proc
  std::vector<ExecArg> execArgs;
  ExprPtr execName;                      // EXEC (@sql) / sp_executesql text
  std::unique_ptr<WithClause> with;      // WITH ... before INSERT, UPDATE, DELETE
  std::unique_ptr<OutputClause> output;  // OUTPUT inserted.x, deleted.y [INTO ...]
  std::unique_ptr<CursorSpec> cursor;  // DECLARE/OPEN/FETCH/CLOSE/DEALLOCATE c; WHERE CURRENT OF c
  std::unique_ptr<MergeSpec> merge;    // MERGE ... USING ... ON ... WHEN ...

  Statement();
  ~Statement();
};

}  // namespace tsql::detail

#include "syntax/ast_constructs.h"
