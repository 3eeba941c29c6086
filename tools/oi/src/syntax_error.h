#pragma once
// A syntax error of a script line, with the place where the parser gave up.
#include <stdexcept>
#include <string>

#include "token.h"

namespace oi {

class SyntaxError : public std::runtime_error {
 public:
  SyntaxError(Position pos, const std::string& message) : std::runtime_error(message), pos_(pos) {}
  Position position() const { return pos_; }

 private:
  Position pos_;
};

}  // namespace oi
