#include "parser.h"

#include "keywords.h"
#include "lexer.h"
#include "literals.h"

namespace oi {
namespace {

using Kind = Token::Kind;

template <class Node>
ExprPtr makeExpr(Position pos, Node node) {
  auto e = std::make_unique<Expr>();
  e->pos = pos;
  e->node = std::move(node);
  return e;
}

std::string describe(const Token& t) {
  switch (t.kind) {
    case Kind::Name:
      return "'" + t.text + "'";
    case Kind::Number:
      return "the number " + t.text;
    case Kind::String:
      return "a string";
    case Kind::Date:
      return "a date";
    case Kind::End:
      return "the end of the line";
    default:
      return "'" + t.text + "'";
  }
}

// How deep one line may nest expressions (brackets, arguments, negations, member chains): their
// trees are walked recursively when a statement runs and when it is freed, so a line of any
// length must not build one deeper than the stack takes.
constexpr int kMaxNesting = 100;

class LineParser {
 public:
  explicit LineParser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  std::optional<Statement> statement() {
    if (peek().kind == Kind::End) return std::nullopt;
    Statement st;
    st.pos = peek().pos;
    if (word("Set")) {
      st.node = setStatement();
    } else if (word("Print")) {
      st.node = printStatement();
    } else if (word("Execute")) {
      st.node = ExecuteStatement{expression()};
    } else if (word("Dump")) {
      st.node = DumpStatement{expression()};
    } else if (peek().kind == Kind::Name && peek(1).kind == Kind::Equals) {
      std::string name = variableName();
      take();  // '='
      st.node = AssignStatement{std::move(name), expression()};
    } else {
      st.node = memberStatement();
    }
    expect(Kind::End, "the end of the statement");
    return st;
  }

 private:
  const Token& peek(size_t ahead = 0) const { return t_[std::min(i_ + ahead, t_.size() - 1)]; }
  const Token& take() { return t_[i_ < t_.size() - 1 ? i_++ : i_]; }
  bool is(Kind k) const { return peek().kind == k; }
  bool word(std::string_view w) {
    if (peek().kind != Kind::Name || !sameName(peek().text, w)) return false;
    take();
    return true;
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw SyntaxError(peek().pos, "expected " + what + ", found " + describe(peek()));
  }
  const Token& expect(Kind k, const std::string& what) {
    if (!is(k)) fail(what);
    return take();
  }

  // Levels of nesting taken while it lives.
  class Nesting {
   public:
    explicit Nesting(LineParser& parser) : p_(parser) {}
    ~Nesting() { p_.depth_ -= levels_; }
    void deeper() {
      if (p_.depth_ >= kMaxNesting)
        throw SyntaxError(p_.peek().pos, "expression nested too deeply");
      ++p_.depth_;
      ++levels_;
    }

   private:
    LineParser& p_;
    int levels_ = 0;
  };

  std::string variableName() {
    const Token& t = expect(Kind::Name, "a name");
    if (isKeyword(t.text)) throw SyntaxError(t.pos, "'" + t.text + "' is a reserved word");
    return t.text;
  }

  SetStatement setStatement() {
    SetStatement s;
    s.target = postfix();
    if (!std::holds_alternative<Variable>(s.target->node) &&
        !std::holds_alternative<MemberAccess>(s.target->node))
      throw SyntaxError(s.target->pos, "Set needs a variable or a property on its left side");
    expect(Kind::Equals, "'='");
    s.value = expression();
    return s;
  }

  PrintStatement printStatement() {
    PrintStatement p;
    if (is(Kind::End)) return p;
    p.values.push_back(expression());
    while (is(Kind::Comma)) {
      take();
      p.values.push_back(expression());
    }
    return p;
  }

  // OBJECT.MEMBER = EXPR, OBJECT.MEMBER(ARGS) = EXPR, or a call OBJECT.MEMBER ARG, ARG.
  std::variant<SetStatement, AssignStatement, LetStatement, CallStatement, PrintStatement,
               ExecuteStatement, DumpStatement>
  memberStatement() {
    if (!is(Kind::Name)) fail("a statement");
    ExprPtr target = postfix();
    auto* access = std::get_if<MemberAccess>(&target->node);
    if (!access)
      throw SyntaxError(target->pos,
                        "expected a statement: an assignment, a member call or a keyword");
    if (is(Kind::Equals)) {
      take();
      return LetStatement{std::move(target), expression()};
    }
    // "o.M (f)" and "o.M(f)" are one argument in brackets, so f goes by value; in "o.M (f), g"
    // the brackets belong to the first argument alone. "o.M(f, g)" passes both by reference.
    const bool oneInBrackets = access->args.size() == 1 && access->args[0];
    if (oneInBrackets) access->args[0]->bracketed = true;
    if (!is(Kind::End)) {
      if (access->args.empty()) {
        access->args = argumentList(Kind::End);
      } else if (oneInBrackets && is(Kind::Comma)) {
        take();
        if (is(Kind::End)) fail("an argument after ','");
        for (ExprPtr& rest : argumentList(Kind::End)) access->args.push_back(std::move(rest));
      } else {
        fail("'=' or the end of the statement");
      }
    }
    return CallStatement{std::move(target)};
  }

  // Arguments up to (not including) `closer`; one left out between commas is missing (null)
  // where `missingAllowed`.
  ExprList argumentList(Kind closer, bool missingAllowed = true) {
    ExprList args;
    if (is(closer)) return args;
    for (;;) {
      if (is(Kind::Comma)) {
        if (!missingAllowed) fail("an argument");
        args.push_back(nullptr);
      } else {
        args.push_back(expression());
      }
      if (!is(Kind::Comma)) break;
      take();
      if (is(closer)) fail("an argument after ','");
    }
    return args;
  }

  ExprList parenthesisedArguments(bool missingAllowed) {
    expect(Kind::LParen, "'('");
    ExprList args = argumentList(Kind::RParen, missingAllowed);
    expect(Kind::RParen, "')' or ','");
    return args;
  }

  ExprPtr expression() {
    Nesting nesting(*this);
    nesting.deeper();
    if (is(Kind::Minus)) {
      Position pos = take().pos;
      if (is(Kind::Number)) {
        const Token& n = take();
        auto v = numberLiteral("-" + n.text);
        if (!v) throw SyntaxError(n.pos, "invalid number " + n.text);
        return makeExpr(pos, Literal{*v});
      }
      return makeExpr(pos, Negation{expression()});
    }
    return postfix();
  }

  ExprPtr postfix() {
    ExprPtr e = primary();
    Nesting chain(*this);
    while (is(Kind::Dot)) {
      chain.deeper();
      take();
      const Token& name = expect(Kind::Name, "a member name after '.'");
      MemberAccess m{std::move(e), name.text, {}};
      Position pos = name.pos;
      if (is(Kind::LParen)) m.args = parenthesisedArguments(true);
      e = makeExpr(pos, std::move(m));
    }
    return e;
  }

  ExprPtr primary() {
    const Token& t = peek();
    Position pos = t.pos;
    switch (t.kind) {
      case Kind::Number: {
        auto v = numberLiteral(t.text);
        if (!v) throw SyntaxError(pos, "invalid number " + t.text);
        take();
        return makeExpr(pos, Literal{*v});
      }
      case Kind::String: {
        std::string text = take().text;
        return makeExpr(pos, Literal{com::Variant(std::move(text))});
      }
      case Kind::Date: {
        auto v = dateLiteral(t.text);
        if (!v) throw SyntaxError(pos, "invalid date #" + t.text + "#");
        take();
        return makeExpr(pos, Literal{*v});
      }
      case Kind::LParen: {
        take();
        ExprPtr inner = expression();
        expect(Kind::RParen, "')'");
        inner->bracketed = true;
        return inner;
      }
      case Kind::Name:
        return named();
      default:
        fail("a value");
    }
  }

  ExprPtr named() {
    Position pos = peek().pos;
    if (word("True")) return makeExpr(pos, Literal{com::Variant(true)});
    if (word("False")) return makeExpr(pos, Literal{com::Variant(false)});
    if (word("Empty")) return makeExpr(pos, Literal{com::Variant()});
    if (word("Null")) return makeExpr(pos, Literal{com::Variant::null()});
    if (word("Nothing")) return makeExpr(pos, Literal{com::Variant(com::ObjectPtr())});
    if (isBuiltinFunction(peek().text)) {
      std::string name = take().text;
      return makeExpr(pos, Function{std::move(name), parenthesisedArguments(false)});
    }
    std::string name = variableName();
    if (is(Kind::LParen))
      return makeExpr(pos, Element{std::move(name), parenthesisedArguments(false)});
    return makeExpr(pos, Variable{std::move(name)});
  }

  std::vector<Token> t_;
  size_t i_ = 0;
  int depth_ = 0;
};

}  // namespace

std::optional<Statement> parseLine(std::string_view line, int lineNumber) {
  return LineParser(tokenizeLine(line, lineNumber)).statement();
}

ParsedScript parseScript(std::string_view text) {
  ParsedScript out;
  constexpr std::string_view kByteOrderMark =
      "\xEF\xBB\xBF";  // some editors start UTF-8 files with it
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++lineNumber;
    try {
      if (auto st = parseLine(text.substr(start, end - start), lineNumber))
        out.statements.push_back(std::move(*st));
    } catch (const SyntaxError& e) {
      out.errors.push_back(e);
    }
    start = end + 1;
  }
  return out;
}

}  // namespace oi
