#include "service_doubles/others.h"

#include "com/convert.h"

namespace service_doubles {

using com::Variant;

void ScriptedTrace::gTrace(int32_t& lLevel, std::string& sSource, std::string& sText) {
  log.record("gTrace", {Variant(lLevel), Variant(sSource), Variant(sText)});
  lines.push_back(Line{lLevel, sSource, sText});
}

int32_t ScriptedTrace::plTraceFlags() {
  log.record("plTraceFlags");
  return flags;
}

Variant ScriptedSystemList::pairs(const std::vector<std::pair<int32_t, std::string>>& entries) {
  std::vector<Variant> items;
  for (const auto& [value, name] : entries)
    items.push_back(Variant(com::Array::of({Variant(value), Variant(name)})));
  return Variant(com::Array::of(std::move(items)));
}

Variant ScriptedSystemList::pvSystems() {
  log.record("pvSystems");
  return systems;
}

void ScriptedCRecordset::gBegin(bool& bState) { log.record("gBegin", {Variant(bState)}); }

void ScriptedCRecordset::gClose() { log.record("gClose"); }

int32_t ScriptedCRecordset::glExecute(std::string& sSQL, int32_t& lOption, std::string& sInfo) {
  log.record("glExecute", {Variant(sSQL), Variant(lOption), Variant(sInfo)});
  current_ = resolver ? resolver(sSQL) : rows;
  row_ = 0;
  return static_cast<int32_t>(current_.size());
}

void ScriptedCRecordset::gEnd(bool& bState) { log.record("gEnd", {Variant(bState)}); }

void ScriptedCRecordset::gMoveRecord(int32_t& lAction, bool& bState) {
  log.record("gMoveRecord", {Variant(lAction), Variant(bState)});
  if (lAction == sqlbridge::kMoveNext && row_ < current_.size()) ++row_;
  bState = row_ < current_.size();
}

const Variant* ScriptedCRecordset::field(const std::string& name) const {
  if (row_ >= current_.size()) return nullptr;
  // Fields are found by name without regard to case, as the record set finds them.
  for (const auto& [field, value] : current_[row_])
    if (com::equalsNoCase(field, name)) return value.isNull() ? nullptr : &value;
  return nullptr;
}

com::Currency ScriptedCRecordset::gcGetField(std::string& sField, com::Currency& cDefault) {
  log.record("gcGetField", {Variant(sField), Variant(cDefault)});
  const Variant* v = field(sField);
  return v ? com::toCurrency(*v) : cDefault;
}

int32_t ScriptedCRecordset::glGetField(std::string& sField, int32_t& lDefault) {
  log.record("glGetField", {Variant(sField), Variant(lDefault)});
  const Variant* v = field(sField);
  return v ? com::toLong(*v) : lDefault;
}

std::string ScriptedCRecordset::gsGetField(std::string& sField, std::string& sDefault) {
  log.record("gsGetField", {Variant(sField), Variant(sDefault)});
  const Variant* v = field(sField);
  return v ? com::toString(*v) : sDefault;
}

std::string ScriptedGlobal::gsGetCommandContext(std::string& sLibrary, std::string& sStatement) {
  log.record("gsGetCommandContext", {Variant(sLibrary), Variant(sStatement)});
  return commandContext;
}

int32_t ScriptedGlobal::plInstallationType() {
  log.record("plInstallationType");
  return installationType;
}

}  // namespace service_doubles
