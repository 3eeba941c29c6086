#include "com/error.h"

#include <fmt/format.h>

namespace com {

std::string standardDescription(int32_t number) {
  switch (number) {
    case err::InvalidCall:
      return "Invalid procedure call or argument";
    case err::Overflow:
      return "Overflow";
    case err::OutOfMemory:
      return "Out of memory";
    case err::SubscriptOutOfRange:
      return "Subscript out of range";
    case err::ArrayFixedOrLocked:
      return "This array is fixed or temporarily locked";
    case err::DivisionByZero:
      return "Division by zero";
    case err::TypeMismatch:
      return "Type mismatch";
    case err::FileNotAServer:
      return "Error in loading DLL";
    case err::InternalError:
      return "Internal error";
    case err::FileNotFound:
      return "File not found";
    case err::ObjectVariableNotSet:
      return "Object variable or With block variable not set";
    case err::InvalidUseOfNull:
      return "Invalid use of Null";
    case err::ResourceNotFound:
      return "Resource with identifier not found";
    case err::ObjectRequired:
      return "Object required";
    case err::CannotCreateObject:
      return "Component can't create object";
    case err::NotSupported:
      return "Object doesn't support this property or method";
    case err::ArgumentNotOptional:
      return "Argument not optional";
    case err::WrongNumberOfArguments:
      return "Wrong number of arguments or invalid property assignment";
    default:
      return {};
  }
}

Error::Error(int32_t number, std::string source, std::string description)
    : number_(number), source_(std::move(source)), description_(std::move(description)) {
  refresh();
}

Error::~Error() = default;

void Error::refresh() { what_ = fmt::format("{}: {} ({})", number_, description_, source_); }

void raise(int32_t number, std::string source, std::string description) {
  if (description.empty()) description = standardDescription(number);
  if (source.empty()) source = std::string(kRuntimeSource);
  throw Error(number, std::move(source), std::move(description));
}

}  // namespace com
