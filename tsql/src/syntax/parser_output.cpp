// The OUTPUT clause of INSERT, UPDATE, DELETE and MERGE.
#include "syntax/parser.h"

namespace tsql::detail {

void Parser::parseOutput(Statement& s) {
  if (!accept("OUTPUT")) return;
  s.output = std::make_unique<OutputClause>();
  SelectCore items;
  parseSelectItems(items);
  s.output->items = std::move(items.items);
  if (accept("INTO")) {
    s.output->into = parseTableName();
    if (acceptOp("(")) s.output->intoColumns = parseColumnList();
  }
}

}  // namespace tsql::detail
