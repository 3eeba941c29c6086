// MERGE [INTO] target [AS t] USING table | (SELECT ...) s | (VALUES (...), ...) s (columns)
// ON condition, then WHEN MATCHED / WHEN NOT MATCHED [BY TARGET] / WHEN NOT MATCHED BY SOURCE
// clauses, each [AND condition] THEN UPDATE SET ... | DELETE | INSERT ...; ended by ";".
#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

StmtPtr Parser::parseMerge() {
  expect("MERGE");
  auto s = makeStmt(StmtKind::Merge);
  s->merge = std::make_unique<MergeSpec>();
  MergeSpec& m = *s->merge;
  if (peek().is("TOP")) throwSql(102, "MERGE TOP (n) is not supported.");
  accept("INTO");
  m.target = std::make_unique<TableRef>();
  m.target->name = parseTableName();
  s->table = m.target->name;
  skipTableHints();
  m.target->alias = parseOptionalAlias();
  expect("USING");
  if (peek().isOp("(") && peek(1).is("VALUES")) {
    next();
    next();
    parseValueRows(m.rows);
    expectOp(")");
    m.source = std::make_unique<TableRef>();
    m.source->kind = TableRef::Kind::Values;
    m.source->alias = parseOptionalAlias();
    if (m.source->alias.empty()) fail();
    expectOp("(");
    m.source->columnAliases = parseColumnList();
  } else {
    m.source = parseTablePrimary();
    if (m.source->kind == TableRef::Kind::Join)
      throwSql(102, "A join as the source of MERGE is not supported: use a subquery.");
  }
  expect("ON");
  m.on = parseExpr();
  while (accept("WHEN")) {
    MergeClause c;
    if (accept("NOT")) {
      expect("MATCHED");
      c.when = MergeClause::When::NotMatchedByTarget;
      if (accept("BY")) {
        if (accept("SOURCE"))
          c.when = MergeClause::When::NotMatchedBySource;
        else
          expect("TARGET");
      }
    } else {
      expect("MATCHED");
    }
    if (accept("AND")) c.condition = parseExpr();
    expect("THEN");
    if (accept("UPDATE")) {
      expect("SET");
      parseSetList(c.sets);
    } else if (accept("DELETE")) {
      c.action = MergeClause::Action::Delete;
    } else {
      expect("INSERT");
      c.action = MergeClause::Action::Insert;
      if (acceptOp("(")) c.columns = parseColumnList();
      if (accept("DEFAULT")) {
        expect("VALUES");
        c.defaultValues = true;
      } else {
        expect("VALUES");
        expectOp("(");
        do c.values.push_back(parseExpr());
        while (acceptOp(","));
        expectOp(")");
      }
    }
    bool insert = c.action == MergeClause::Action::Insert;
    if (insert != (c.when == MergeClause::When::NotMatchedByTarget)) fail();
    m.clauses.push_back(std::move(c));
  }
  if (m.clauses.empty()) fail();
  parseOutput(*s);
  // SQL Server wants MERGE ended by a semicolon
  if (!peek().isOp(";"))
    throwSql(10713, "A MERGE statement must be terminated by a semi-colon (;).");
  return s;
}

}  // namespace tsql::detail
