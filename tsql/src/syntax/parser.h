#pragma once
// Recursive-descent parser of T-SQL into the syntax tree of ast.h.
#include <cstdint>
#include <string_view>
#include <vector>

#include "syntax/ast.h"
#include "syntax/lexer.h"

namespace tsql::detail {

class Parser {
 public:
  explicit Parser(std::string_view source, SourceForm form = SourceForm::TSql);

  // All batches of the text (split at GO lines), each a list of statements.
  std::vector<std::vector<StmtPtr>> parseScript();
  // Exactly one statement (a trailing ";" allowed); a syntax error for anything else.
  StmtPtr parseSingle();
  // Exactly one expression (used for defaults and computed texts).
  ExprPtr parseSingleExpr();

  // --- used by the parts of the parser ---
  StmtPtr parseStatement();
  QueryPtr parseQuery();
  ExprPtr parseExpr();
  TypeName parseType();
  Name parseName();
  // the name of a table, view or routine: one in a schema other than dbo is kept as "schema.name"
  Name parseObjectName();
  std::string parseIdent();  // one name part
  std::vector<TableRefPtr> parseFromList();
  TableRefPtr parseTableSource();

  const Token& peek(size_t ahead = 0) const;
  const Token& next();
  bool accept(std::string_view keyword);
  bool acceptOp(std::string_view op);
  void expect(std::string_view keyword);
  void expectOp(std::string_view op);
  [[noreturn]] void fail() const;    // "Incorrect syntax near ..."
  int64_t wholeNumber(int64_t max);  // a number token of digits only, at most `max`
  bool atStatementEnd() const;
  bool isReserved(const Token& t) const;
  bool isIdentToken(const Token& t) const;  // usable as a name
  bool acceptIfExists();                    // IF EXISTS
  void skipParenthesised();                 // ( ... ) with nested parentheses
  // statements up to the keywords END <word> (END alone when `word` is empty), which are consumed
  void parseStatementsUntilEnd(std::vector<StmtPtr>& out, std::string_view word);
  std::string_view source() const { return source_; }
  size_t position() const { return pos_; }

 private:
  // expressions
  ExprPtr parseOr();
  ExprPtr parseAnd();
  ExprPtr parseNot();
  ExprPtr parsePredicate();
  ExprPtr parseAdditive();
  ExprPtr parseMultiplicative();
  ExprPtr parseUnary();
  ExprPtr parsePrimary();
  ExprPtr parseCase();
  ExprPtr parseFunctionCall(Name name);
  // queries
  void parseQueryTerm(Query& q);
  void parseSelectCore(SelectCore& core);
  void parseSelectItems(SelectCore& core);
  std::vector<OrderItem> parseOrderBy();
  TableRefPtr parseTablePrimary();
  void skipTableHints();
  std::string parseOptionalAlias();
  // statements
  StmtPtr parseInsert();
  StmtPtr parseUpdate();
  StmtPtr parseDelete();
  StmtPtr parseCreate();
  StmtPtr parseAlter();
  StmtPtr parseAlterDatabase();
  StmtPtr parseDrop();
  StmtPtr parseCreateTable(size_t start);
  StmtPtr parseCreateIndex(size_t start, bool unique);
  StmtPtr parseAlterTable();
  StmtPtr parseRoutine(size_t start, bool isAlter, bool orAlter);
  StmtPtr parseCreateView(size_t start, bool isAlter);
  StmtPtr parseCreateTrigger(size_t start, bool isAlter);
  ColumnDef parseColumnDef();
  bool parseColumnConstraint(ColumnDef& col);
  ConstraintDef parseTableConstraint();
  void parseReferences(ConstraintDef& c);
  void parseCheck(ConstraintDef& c);
  void parseIndexOptions();
  std::vector<std::string> parseColumnList();
  std::vector<IndexColumn> parseIndexColumns();
  StmtPtr parseDeclare();
  StmtPtr parseSet();
  // an expression that must be a condition (IF, WHILE): 4145 otherwise
  ExprPtr parseCondition();
  StmtPtr parseIf();
  StmtPtr parseWhile();
  StmtPtr parseBegin();
  StmtPtr parseBlockBody(StmtPtr block);
  StmtPtr parseTryCatch();
  StmtPtr parseRaiserror();
  StmtPtr parseThrow();
  StmtPtr parseTransaction(StmtKind kind);
  StmtPtr parseExec();
  StmtPtr parseReturn();
  StmtPtr parsePrint();
  std::string exprText(size_t beginToken) const;
  // window functions and common table expressions (parser_with.cpp)
  std::unique_ptr<Window> parseOver();
  std::unique_ptr<Window> parseWithinGroup();
  FrameBound parseFrameBound();
  StmtPtr parseWithStatement();
  void parseQueryOptions(Statement& s);
  // cursors (parser_cursor.cpp)
  StmtPtr parseDeclareCursor(const std::string& name);
  StmtPtr parseCursorStatement();
  bool parseCurrentOf(Statement& s);  // WHERE CURRENT OF c
  StmtPtr parseWaitfor();             // parser_waitfor.cpp
  void parseOutput(Statement& s);
  std::unique_ptr<ForXml> parseForXml();                         // parser_xml.cpp
  StmtPtr parseMerge();                                          // parser_merge.cpp
  void parseSetList(std::vector<Assignment>& sets);              // SET a = x, b += y
  void parseValueRows(std::vector<std::vector<ExprPtr>>& rows);  // (a, b), (c, d)
  ExprPtr parseXmlValue(ExprPtr xml);  // (SELECT ... FOR XML ..., TYPE).value('.', type)     //
                                       // OUTPUT ... [INTO ...] (parser_output.cpp)
  // table variables (parser_table_variable.cpp)
  Name parseTableName();                  // a table's name or a table variable (@t, lower case)
  void parseTableElements(Statement& s);  // ( columns and constraints ) of CREATE TABLE

  std::string_view source_;
  std::vector<Token> toks_;
  size_t pos_ = 0;
  size_t batchStart_ = 0;  // first token of the batch being parsed
  int batchLine_ = 1;      // line of the source on which the batch being parsed begins
  int depth_ = 0;          // nesting of expressions, queries and statements
  friend struct DepthGuard;
};

// Counts the nesting while a part is parsed, so that a text nested too deeply gives an error
// instead of running out of stack.
struct DepthGuard {
  explicit DepthGuard(Parser& p, int levels = 1);
  ~DepthGuard() { p_.depth_ -= levels_; }
  // One level more while the guard lives: each operator of a chain (a + b + c, x OR y OR z)
  // nests the tree one deeper, and the tree is printed and run recursively.
  void deeper();
  Parser& p_;
  int levels_ = 0;
};

StmtPtr makeStmt(StmtKind kind);
ExprPtr makeExpr(ExprKind kind);

}  // namespace tsql::detail
