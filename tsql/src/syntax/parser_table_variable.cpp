// The name of a table in FROM, INSERT, UPDATE and DELETE: a table's name or a table variable.
#include "syntax/parser.h"

namespace tsql::detail {

Name Parser::parseTableName() {
  if (peek().kind != Tok::Variable) return parseObjectName();
  Name n;
  n.parts.push_back(toLowerAscii(next().text));
  return n;
}

}  // namespace tsql::detail
