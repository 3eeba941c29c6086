#include "com/convert.h"
#include "recording_services.h"

namespace dbpatch::testing {

void RecordingPropertyBag::gAddProperty(const std::string& sName, const std::string& sDescription,
                                        int32_t lVarType, const std::string& sDefault) {
  record("gAddProperty", {com::Variant(sName), com::Variant(sDescription), com::Variant(lVarType),
                          com::Variant(sDefault)});
  values_.try_emplace(sName, com::Variant(sDefault));
}

void RecordingPropertyBag::gSerialize(bool bRead, std::string& sPropString) {
  record("gSerialize", {com::Variant(bRead), com::Variant(sPropString)});
  if (!bRead) {
    std::string out;
    for (const auto& [name, value] : values_)
      out += (out.empty() ? "" : ";") + name + "=" + com::toString(value);
    sPropString = out;
    return;
  }
  size_t start = 0;
  while (start < sPropString.size()) {
    size_t end = sPropString.find(';', start);
    if (end == std::string::npos) end = sPropString.size();
    const std::string entry = sPropString.substr(start, end - start);
    if (size_t eq = entry.find('='); eq != std::string::npos)
      values_[entry.substr(0, eq)] = com::Variant(entry.substr(eq + 1));
    start = end + 1;
  }
}

com::Variant RecordingPropertyBag::gvntGetProperty(const std::string& sName) {
  record("gvntGetProperty", {com::Variant(sName)});
  auto it = values_.find(sName);
  return it == values_.end() ? com::Variant() : it->second;
}

void RecordingPropertyBag::gSetProperty(const std::string& sName, const com::Variant& vValue) {
  record("gSetProperty", {com::Variant(sName), vValue});
  values_[sName] = vValue;
}

void RecordingPropertyBag::gClear() {
  record("gClear", {});
  values_.clear();
}

}  // namespace dbpatch::testing
