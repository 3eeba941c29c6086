#include "step_helpers.h"

#include <fmt/format.h>

#include <cmath>

#include "basicsvc/global.h"
#include "com/registry.h"

namespace dbpatch {

updatehost::DBUColumnDef columnDef(std::string name, int32_t dataType, int32_t attribute,
                                   int32_t size, std::string sDefault, std::string description) {
  return updatehost::DBUColumnDef{
      attribute, dataType, size, std::move(sDefault), std::move(description), std::move(name)};
}

std::string sqlText(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

com::Array insertFields(const std::vector<std::pair<std::string, std::string>>& fields) {
  com::Array out({com::bounds(0, 1), com::bounds(0, static_cast<int32_t>(fields.size()) - 1)},
                 com::VarType::String);
  for (int32_t k = 0; k < static_cast<int32_t>(fields.size()); ++k) {
    out.cell(0, k) = com::Variant(fields[k].first);
    out.cell(1, k) = com::Variant(fields[k].second);
  }
  return out;
}

std::string decimalText(double number) {
  // Below 10^15 a double holds every whole number exactly; the platform writes such a number
  // with all its digits.
  if (std::fabs(number) < 1e15 && number == std::trunc(number))
    return fmt::format("{}", static_cast<int64_t>(number));
  return fmt::format("{}", number);
}

int32_t installationType() {
  return com::createAs<basicsvc::Global>(basicsvc::kGlobalProgId)->glInstallationType();
}

}  // namespace dbpatch
