// The tokenizer of lexer.h: one pass over the text, keywords upper-cased once per token.
#include "syntax/lexer.h"

#include <cctype>

#include "support/errors.h"

namespace tsql::detail {

bool Token::is(std::string_view keyword) const {
  if (kind != Tok::Ident) return false;
  if (upper.size() != text.size()) return iequals(text, keyword);  // a token the lexer did not make
  if (upper.size() != keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i) {
    const char k = keyword[i];
    if (upper[i] != (k >= 'a' && k <= 'z' ? static_cast<char>(k - 'a' + 'A') : k)) return false;
  }
  return true;
}

namespace {

bool isIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80; }
bool isIdentChar(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '#' || c == '$' || c == '@' || c >= 0x80;
}

class Lexer {
 public:
  Lexer(std::string_view s, SourceForm form) : s_(s), form_(form) {}

  std::vector<Token> run() {
    std::vector<Token> out;
    bool lineStart = true;  // only blanks since the last line end
    while (true) {
      skipBlanksAndComments(lineStart);
      if (pos_ >= s_.size()) break;
      Token t;
      t.begin = pos_;
      t.line = line_;
      if (lineStart && isGoLine()) {
        t.kind = Tok::BatchEnd;
        t.text = "GO";
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
        t.end = pos_;
        out.push_back(std::move(t));
        continue;
      }
      lineStart = false;
      lexOne(t);
      t.end = pos_;
      if (t.kind == Tok::Ident) t.upper = toUpperAscii(t.text);
      out.push_back(std::move(t));
    }
    Token end;
    end.begin = end.end = s_.size();
    end.line = line_;
    out.push_back(end);
    return out;
  }

 private:
  char peek(size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }

  void skipBlanksAndComments(bool& lineStart) {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
        lineStart = true;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (c == '-' && peek(1) == '-') {
        // a line comment ends at LF or CR, as scripts written with classic Mac line ends have it
        while (pos_ < s_.size() && s_[pos_] != '\n' && s_[pos_] != '\r') ++pos_;
      } else if (c == '/' && peek(1) == '*') {
        skipBlockComment();
      } else {
        break;
      }
    }
  }

  void skipBlockComment() {
    int depth = 0;
    size_t start = pos_;
    while (pos_ < s_.size()) {
      if (s_[pos_] == '/' && peek(1) == '*') {
        ++depth;
        pos_ += 2;
      } else if (s_[pos_] == '*' && peek(1) == '/') {
        pos_ += 2;
        if (--depth == 0) return;
      } else {
        if (s_[pos_] == '\n') ++line_;
        ++pos_;
      }
    }
    throwSyntax(113, "Missing end comment mark '*/'.", s_.substr(start, 20));
  }

  // "GO", optionally followed by a count, blanks, ";" or a comment, alone on its line.
  bool isGoLine() const {
    if (pos_ + 2 > s_.size() || std::toupper(static_cast<unsigned char>(s_[pos_])) != 'G' ||
        std::toupper(static_cast<unsigned char>(s_[pos_ + 1])) != 'O')
      return false;
    size_t p = pos_ + 2;
    if (p < s_.size() && isIdentChar(static_cast<unsigned char>(s_[p]))) return false;
    while (p < s_.size() && s_[p] != '\n') {
      char c = s_[p];
      if (c == '-' && p + 1 < s_.size() && s_[p + 1] == '-') return true;
      if (!std::isspace(static_cast<unsigned char>(c)) &&
          !std::isdigit(static_cast<unsigned char>(c)) && c != ';')
        return false;
      ++p;
    }
    return true;
  }

  void lexOne(Token& t) {
    unsigned char c = static_cast<unsigned char>(s_[pos_]);
    bool national = (c == 'N' || c == 'n') && peek(1) == '\'';
    if (national) ++pos_;
    struct Quote {
      char open, close;
      Tok kind;
    };
    static constexpr Quote quotes[] = {
        {'\'', '\'', Tok::String}, {'[', ']', Tok::QuotedIdent}, {'"', '"', Tok::QuotedIdent}};
    for (const auto& q : quotes) {
      if (s_[pos_] != q.open) continue;
      t.kind = national ? Tok::NString : q.kind;
      t.text = readQuoted(q.open, q.close);
      return;
    }
    // In T-SQL x'..' is a name followed by a string (an alias), so only a stored definition
    // reads it as SQLite's blob literal.
    if (form_ == SourceForm::StoredDefinition && (c == 'X' || c == 'x') && peek(1) == '\'') {
      ++pos_;
      std::string hex = readQuoted('\'', '\'');
      for (char h : hex)
        if (!std::isxdigit(static_cast<unsigned char>(h)))
          throwSyntax(102, "Incorrect syntax near 'X'" + hex + "''.", hex);
      t.kind = Tok::Binary;
      t.text = std::move(hex);
      return;
    }
    if (c == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
      pos_ += 2;
      size_t b = pos_;
      while (pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      t.kind = Tok::Binary;
      t.text = std::string(s_.substr(b, pos_ - b));
      return;
    }
    if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1))))) {
      readNumber(t);
      return;
    }
    if (c == '@') {
      size_t b = pos_;
      ++pos_;
      if (peek() == '@') ++pos_;
      while (pos_ < s_.size() && isIdentChar(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      t.kind = Tok::Variable;
      t.text = std::string(s_.substr(b, pos_ - b));
      return;
    }
    if (isIdentStart(c)) {
      size_t b = pos_;
      while (pos_ < s_.size() && isIdentChar(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      t.kind = Tok::Ident;
      t.text = std::string(s_.substr(b, pos_ - b));
      return;
    }
    if (c == '$' && pos_ + 1 < s_.size() &&
        isIdentStart(static_cast<unsigned char>(s_[pos_ + 1]))) {
      size_t b = pos_++;  // $action of MERGE's OUTPUT
      while (pos_ < s_.size() && isIdentChar(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      t.kind = Tok::Ident;
      t.text = std::string(s_.substr(b, pos_ - b));
      return;
    }
    static constexpr std::string_view twoChar[] = {"<>", "!=", "<=", ">=", "!<", "!>", "+=", "-=",
                                                   "*=", "/=", "%=", "&=", "|=", "^=", "::", "||"};
    for (auto op : twoChar) {
      if (s_.substr(pos_, 2) == op) {
        t.kind = Tok::Op;
        t.text = std::string(op);
        pos_ += 2;
        return;
      }
    }
    static constexpr std::string_view oneChar = "(),.;=<>+-*/%&|^~!{}:";
    if (oneChar.find(static_cast<char>(c)) != std::string_view::npos) {
      t.kind = Tok::Op;
      t.text = std::string(1, static_cast<char>(c));
      ++pos_;
      return;
    }
    throwSyntax(102, "Incorrect syntax near '" + std::string(1, static_cast<char>(c)) + "'.",
                s_.substr(pos_, 20));
  }

  std::string readQuoted(char open, char close) {
    size_t start = pos_;
    ++pos_;
    std::string out;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == close) {
        if (peek(1) == close) {
          out += close;
          pos_ += 2;
          continue;
        }
        ++pos_;
        return out;
      }
      if (c == '\n') ++line_;
      out += c;
      ++pos_;
    }
    if (open == '\'')
      throwSyntax(105, "Unclosed quotation mark after the character string '" + out + "'.",
                  s_.substr(start, 40));
    throwSyntax(105, "Unclosed quotation mark after the identifier '" + out + "'.",
                s_.substr(start, 40));
  }

  void readNumber(Token& t) {
    size_t b = pos_;
    while (std::isdigit(static_cast<unsigned char>(peek()))) ++pos_;
    if (peek() == '.') {
      ++pos_;
      while (std::isdigit(static_cast<unsigned char>(peek()))) ++pos_;
    }
    if ((peek() == 'e' || peek() == 'E') && (std::isdigit(static_cast<unsigned char>(peek(1))) ||
                                             ((peek(1) == '+' || peek(1) == '-') &&
                                              std::isdigit(static_cast<unsigned char>(peek(2)))))) {
      pos_ += 2;
      while (std::isdigit(static_cast<unsigned char>(peek()))) ++pos_;
    }
    t.kind = Tok::Number;
    t.text = std::string(s_.substr(b, pos_ - b));
  }

  std::string_view s_;
  SourceForm form_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

std::vector<Token> tokenize(std::string_view source, SourceForm form) {
  return Lexer(source, form).run();
}

}  // namespace tsql::detail
