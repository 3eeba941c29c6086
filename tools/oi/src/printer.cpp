#include "printer.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdint>

#include "com/convert.h"

namespace oi {
namespace {

std::string elementsText(const com::Array& a, int dim, std::vector<int32_t>& index) {
  const com::Bound& b = a.bounds()[static_cast<size_t>(dim)];
  std::string out = "[";
  for (int32_t i = b.lower; i <= b.upper(); ++i) {
    if (i > b.lower) out += ", ";
    index[static_cast<size_t>(dim)] = i;
    out += dim == 0 ? printText(a.at(index)) : elementsText(a, dim - 1, index);
  }
  return out + "]";
}

// Continuation lines of a multi-line text start at the column of its first line, so that a
// source chain reads as a column. Line breaks may be CR LF or LF; trailing ones are dropped.
std::string indented(std::string_view text, size_t indent) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (start > 0) {
      out += '\n';
      if (!line.empty()) out.append(indent, ' ');
    }
    out += line;
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

}  // namespace

std::string printText(const com::Variant& value) {
  if (value.isArray()) {
    const com::Array& a = value.array();
    if (!a.dimensioned()) return "[]";
    std::vector<int32_t> index(static_cast<size_t>(a.rank()));
    return elementsText(a, a.rank() - 1, index);
  }
  switch (value.type()) {
    case com::VarType::Boolean:
      return value.boolValue() ? "True" : "False";
    case com::VarType::Null:
      return "Null";
    default:
      return com::toString(value);
  }
}

std::string tableLine(const std::vector<std::string>& fields) {
  return fmt::format("{}\n", fmt::join(fields, "\t"));
}

std::string errorReport(const com::Error& error) {
  const std::string head =
      fmt::format("Error {} (0x{:08X}): ", error.number(), static_cast<uint32_t>(error.number()));
  constexpr std::string_view kSource = "Source: ";
  std::string source = indented(error.source(), kSource.size());
  return fmt::format("{}{}\n{}{}\n", head, indented(error.description(), head.size()),
                     source.empty() ? "Source:" : kSource, source);
}

std::string syntaxErrorReport(const SyntaxError& error) {
  return fmt::format("Syntax error in line {}, column {}: {}\n", error.position().line,
                     error.position().column, error.what());
}

}  // namespace oi
