// Cursor statements: DECLARE c CURSOR [options] FOR SELECT ... [FOR READ ONLY | FOR UPDATE
// [OF ...]], OPEN, FETCH [NEXT|PRIOR|FIRST|LAST|ABSOLUTE n|RELATIVE n] FROM c [INTO @a, ...],
// CLOSE, DEALLOCATE, and the WHERE CURRENT OF c of UPDATE and DELETE.
#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

StmtPtr Parser::parseDeclareCursor(const std::string& name) {
  auto s = makeStmt(StmtKind::DeclareCursor);
  s->cursor = std::make_unique<CursorSpec>();
  CursorSpec& c = *s->cursor;
  c.name = toLowerAscii(name);
  // ISO form: DECLARE c [INSENSITIVE] [SCROLL] CURSOR FOR ...
  if (accept("INSENSITIVE")) c.type = CursorSpec::Type::Static;
  if (accept("SCROLL")) c.scroll = true;
  expect("CURSOR");
  bool typed = false, forwardOnly = false;
  while (!peek().is("FOR")) {
    const Token& t = next();
    if (t.is("LOCAL"))
      c.local = true;
    else if (t.is("GLOBAL"))
      c.global = true;
    else if (t.is("FORWARD_ONLY"))
      forwardOnly = true;
    else if (t.is("SCROLL"))
      c.scroll = true;
    else if (t.is("STATIC"))
      c.type = CursorSpec::Type::Static, typed = true;
    else if (t.is("KEYSET"))
      c.type = CursorSpec::Type::Keyset, typed = true;
    else if (t.is("DYNAMIC"))
      c.type = CursorSpec::Type::Dynamic, typed = true;
    else if (t.is("FAST_FORWARD"))
      c.type = CursorSpec::Type::FastForward, c.readOnly = true;
    else if (t.is("READ_ONLY"))
      c.readOnly = true;
    else if (t.is("SCROLL_LOCKS") || t.is("OPTIMISTIC") || t.is("TYPE_WARNING"))
      continue;
    else
      fail();
  }
  // STATIC, KEYSET and DYNAMIC scroll unless FORWARD_ONLY is said
  if (typed && !forwardOnly) c.scroll = true;
  if (forwardOnly) c.scroll = false;
  expect("FOR");
  size_t start = pos_;
  if (!peek().is("SELECT") && !peek().isOp("(")) fail();
  parseQuery();
  c.queryText = exprText(start);
  if (accept("FOR")) {
    if (accept("READ")) {
      expect("ONLY");
      c.readOnly = true;
    } else {
      expect("UPDATE");
      if (accept("OF")) {
        do parseIdent();
        while (acceptOp(","));
      }
    }
  }
  return s;
}

StmtPtr Parser::parseCursorStatement() {
  const Token& verb = next();
  StmtKind kind = verb.is("OPEN")    ? StmtKind::OpenCursor
                  : verb.is("FETCH") ? StmtKind::FetchCursor
                  : verb.is("CLOSE") ? StmtKind::CloseCursor
                                     : StmtKind::DeallocateCursor;
  auto s = makeStmt(kind);
  s->cursor = std::make_unique<CursorSpec>();
  CursorSpec& c = *s->cursor;
  if (kind == StmtKind::FetchCursor) {
    c.direction = "NEXT";
    for (const char* d : {"NEXT", "PRIOR", "FIRST", "LAST", "ABSOLUTE", "RELATIVE"})
      if (accept(d)) c.direction = d;
    if (c.direction == "ABSOLUTE" || c.direction == "RELATIVE") c.offset = parseExpr();
    accept("FROM");
  }
  if (accept("GLOBAL")) c.global = true;
  if (peek().kind == Tok::Variable)
    throwSql(102, "Cursor variables are not supported: name the cursor.");
  c.name = toLowerAscii(parseIdent());
  if (kind == StmtKind::FetchCursor && accept("INTO")) {
    do {
      const Token& v = next();
      if (v.kind != Tok::Variable) fail();
      c.into.push_back(toLowerAscii(v.text));
    } while (acceptOp(","));
  }
  return s;
}

bool Parser::parseCurrentOf(Statement& s) {
  if (!(peek().is("CURRENT") && peek(1).is("OF"))) return false;
  next();
  next();
  s.cursor = std::make_unique<CursorSpec>();
  if (accept("GLOBAL")) s.cursor->global = true;
  s.cursor->name = toLowerAscii(parseIdent());
  // the row the cursor stands on, bound by the interpreter under this name
  auto rowid = makeExpr(ExprKind::Column);
  rowid->name.parts = {"rowid"};
  auto key = makeExpr(ExprKind::Variable);
  key->text = "@tsql_current_of";
  auto eq = makeExpr(ExprKind::Binary_);
  eq->op = "=";
  eq->args.push_back(std::move(rowid));
  eq->args.push_back(std::move(key));
  s.where = std::move(eq);
  return true;
}

}  // namespace tsql::detail
