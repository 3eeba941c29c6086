// WAITFOR DELAY 'hh:mm[:ss[.mmm]]' and WAITFOR TIME 'hh:mm[:ss]' (a text or a variable).
#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

StmtPtr Parser::parseWaitfor() {
  expect("WAITFOR");
  auto s = makeStmt(StmtKind::Waitfor);
  if (accept("DELAY"))
    s->option = "DELAY";
  else if (accept("TIME"))
    s->option = "TIME";
  else
    throwSql(102, "WAITFOR takes DELAY or TIME here; WAITFOR (RECEIVE ...) is not supported.");
  const Token& t = peek();
  if (t.kind != Tok::String && t.kind != Tok::NString && t.kind != Tok::Variable) fail();
  s->expr = parseExpr();
  return s;
}

}  // namespace tsql::detail
