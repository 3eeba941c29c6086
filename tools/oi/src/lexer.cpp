#include "lexer.h"

#include <cctype>
#include <string>

#include "syntax_error.h"

namespace oi {
namespace {

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

class LineLexer {
 public:
  LineLexer(std::string_view line, int lineNumber) : s_(line), line_(lineNumber) {}

  std::vector<Token> run() {
    std::vector<Token> out;
    for (;;) {
      skipBlanks();
      Position pos = here();
      if (i_ >= s_.size() || s_[i_] == '\'' || (out.empty() && startsRem())) {
        out.push_back(Token{Token::Kind::End, {}, pos});
        return out;
      }
      out.push_back(next(pos));
    }
  }

 private:
  Position here() const { return Position{line_, column_}; }

  void advance() {
    // Columns count characters: a UTF-8 continuation byte does not start a new one.
    ++i_;
    if (i_ >= s_.size() || (static_cast<unsigned char>(s_[i_]) & 0xC0) != 0x80) ++column_;
  }

  void skipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) advance();
  }

  // "Rem" at the start of a line, followed by a blank or the end, starts a comment as `'` does.
  bool startsRem() const {
    if (s_.size() - i_ < 3) return false;
    std::string word(s_.substr(i_, 3));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "rem" && (s_.size() - i_ == 3 || s_[i_ + 3] == ' ' || s_[i_ + 3] == '\t');
  }

  Token next(Position pos) {
    char c = s_[i_];
    switch (c) {
      case ',':
        advance();
        return Token{Token::Kind::Comma, ",", pos};
      case '.':
        if (i_ + 1 < s_.size() && isDigit(s_[i_ + 1])) return number(pos);
        advance();
        return Token{Token::Kind::Dot, ".", pos};
      case '(':
        advance();
        return Token{Token::Kind::LParen, "(", pos};
      case ')':
        advance();
        return Token{Token::Kind::RParen, ")", pos};
      case '=':
        advance();
        return Token{Token::Kind::Equals, "=", pos};
      case '-':
        advance();
        return Token{Token::Kind::Minus, "-", pos};
      case '"':
        return string(pos);
      case '#':
        return date(pos);
      default:
        break;
    }
    if (isDigit(c)) return number(pos);
    if (isNameStart(c)) {
      size_t start = i_;
      while (i_ < s_.size() && isNameChar(s_[i_])) advance();
      return Token{Token::Kind::Name, std::string(s_.substr(start, i_ - start)), pos};
    }
    throw SyntaxError(pos, "unexpected character '" + std::string(1, c) + "'");
  }

  Token number(Position pos) {
    size_t start = i_;
    while (i_ < s_.size() && isDigit(s_[i_])) advance();
    if (i_ < s_.size() && s_[i_] == '.') {
      advance();
      while (i_ < s_.size() && isDigit(s_[i_])) advance();
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      size_t mark = i_;
      int markColumn = column_;
      advance();
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) advance();
      if (i_ < s_.size() && isDigit(s_[i_])) {
        while (i_ < s_.size() && isDigit(s_[i_])) advance();
      } else {
        i_ = mark;  // no exponent after all: "1e" is a number and a name
        column_ = markColumn;
      }
    }
    if (i_ < s_.size() && isNameStart(s_[i_]))
      throw SyntaxError(here(), "a number must not be followed by a name");
    return Token{Token::Kind::Number, std::string(s_.substr(start, i_ - start)), pos};
  }

  Token string(Position pos) {
    advance();  // opening quote
    std::string text;
    for (;;) {
      if (i_ >= s_.size()) throw SyntaxError(pos, "unterminated string");
      if (s_[i_] == '"') {
        advance();
        if (i_ < s_.size() && s_[i_] == '"') {
          text += '"';
          advance();
          continue;
        }
        return Token{Token::Kind::String, std::move(text), pos};
      }
      text += s_[i_];
      advance();
    }
  }

  Token date(Position pos) {
    advance();  // opening hash
    size_t start = i_;
    while (i_ < s_.size() && s_[i_] != '#') advance();
    if (i_ >= s_.size()) throw SyntaxError(pos, "unterminated date literal");
    std::string text(s_.substr(start, i_ - start));
    advance();  // closing hash
    return Token{Token::Kind::Date, std::move(text), pos};
  }

  std::string_view s_;
  size_t i_ = 0;
  int line_;
  int column_ = 1;
};

}  // namespace

std::vector<Token> tokenizeLine(std::string_view line, int lineNumber) {
  return LineLexer(line, lineNumber).run();
}

}  // namespace oi
