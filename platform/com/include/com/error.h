#pragma once
// Errors of the component model: a number, a source text and a description, thrown as an
// exception and passed up unchanged apart from the context that handlers add to the source.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace com {

// Runtime error numbers of the platform, raised with their usual descriptions.
namespace err {
inline constexpr int32_t InvalidCall = 5;          // "Invalid procedure call or argument"
inline constexpr int32_t Overflow = 6;             // "Overflow"
inline constexpr int32_t OutOfMemory = 7;          // "Out of memory"
inline constexpr int32_t SubscriptOutOfRange = 9;  // "Subscript out of range"
inline constexpr int32_t ArrayFixedOrLocked = 10;  // "This array is fixed or temporarily locked"
inline constexpr int32_t DivisionByZero = 11;      // "Division by zero"
inline constexpr int32_t TypeMismatch = 13;        // "Type mismatch"
inline constexpr int32_t FileNotFound = 53;        // "File not found"
inline constexpr int32_t ObjectRequired = 424;     // "Object required"
inline constexpr int32_t ObjectVariableNotSet =
    91;                                          // "Object variable or With block variable not set"
inline constexpr int32_t InvalidUseOfNull = 94;  // "Invalid use of Null"
inline constexpr int32_t ResourceNotFound = 326;    // "Resource with identifier '%1' not found"
inline constexpr int32_t CannotCreateObject = 429;  // "Component can't create object"
inline constexpr int32_t NotSupported = 438;  // "Object doesn't support this property or method"
inline constexpr int32_t WrongNumberOfArguments =
    450;  // "Wrong number of arguments or invalid property assignment"
inline constexpr int32_t ArgumentNotOptional = 449;  // "Argument not optional"
inline constexpr int32_t FileNotAServer = 48;        // "Error in loading DLL"
inline constexpr int32_t InternalError = 51;         // "Internal error"
}  // namespace err

// The usual description of a platform runtime error number; empty for numbers of others.
std::string standardDescription(int32_t number);

class Error : public std::exception {
 public:
  Error(int32_t number, std::string source, std::string description);
  // Out of line, so that the type's identity lives in the component library alone and an
  // error thrown in one server is caught as com::Error anywhere.
  ~Error() override;

  int32_t number() const noexcept { return number_; }
  const std::string& source() const noexcept { return source_; }
  const std::string& description() const noexcept { return description_; }
  void setSource(std::string source) {
    source_ = std::move(source);
    refresh();
  }
  void setDescription(std::string description) {
    description_ = std::move(description);
    refresh();
  }

  // "number: description (source)", for logs and test failure messages.
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  void refresh();
  int32_t number_;
  std::string source_;
  std::string description_;
  std::string what_;
};

// Raises `number`; an empty description takes the standard one of the number.
[[noreturn]] void raise(int32_t number, std::string source = {}, std::string description = {});

// The source text the platform runtime gives its own errors.
inline constexpr std::string_view kRuntimeSource = "Runtime";

}  // namespace com
