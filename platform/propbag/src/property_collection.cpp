#include "property_collection.h"

#include <fmt/format.h>

#include "com/convert.h"
#include "com/error.h"

namespace propbag {

namespace {

constexpr const char* kSource = "propbag.PrCPropertyColClass.";

void checkName(const std::string& name, const char* operation) {
  if (!isPropertyName(name))
    com::raise(com::err::InvalidCall, std::string(kSource) + operation,
               fmt::format("Ungültiger Eigenschaftsname '{}'", name));
}

int32_t typeOfValue(const com::Variant& v) {
  const auto t = static_cast<int32_t>(v.type());
  return isPropertyType(t) ? t : 8;
}

}  // namespace

PropertyEntry* PropertyCollection::find(const std::string& name) {
  for (auto& e : entries_)
    if (com::equalsNoCase(e.name, name)) return &e;
  return nullptr;
}

void PropertyCollection::gAddProperty(const std::string& sName, const std::string& sDescription,
                                      int32_t lVarType, const std::string& sDefault) {
  checkName(sName, "gAddProperty");
  if (!isPropertyType(lVarType))
    com::raise(com::err::InvalidCall, std::string(kSource) + "gAddProperty",
               fmt::format("Nicht unterstützter Typ {} der Eigenschaft '{}'", lVarType, sName));
  if (PropertyEntry* e = find(sName)) {
    e->varType = lVarType;
    e->value = asPropertyType(e->value, lVarType);
    return;
  }
  // An empty default of a number, date or flag is no value yet.
  const com::Variant initial = sDefault.empty() && lVarType != 8
                                   ? com::Variant()
                                   : asPropertyType(com::Variant(sDefault), lVarType);
  entries_.push_back(PropertyEntry{sName, lVarType, initial});
}

void PropertyCollection::gSerialize(bool bRead, std::string& sPropString) {
  if (!bRead) {
    sPropString = writePropertyString(entries_);
    return;
  }
  auto read = parsePropertyString(sPropString);  // all or nothing: a bad string changes nothing
  for (auto& r : read) {
    if (PropertyEntry* e = find(r.name)) {
      e->value = asPropertyType(r.value, e->varType);
    } else {
      entries_.push_back(std::move(r));
    }
  }
}

com::Variant PropertyCollection::gvntGetProperty(const std::string& sName) {
  PropertyEntry* e = find(sName);
  return e ? e->value : com::Variant();
}

void PropertyCollection::gSetProperty(const std::string& sName, const com::Variant& vValue) {
  checkName(sName, "gSetProperty");
  if (PropertyEntry* e = find(sName)) {
    e->value = asPropertyType(vValue, e->varType);
    return;
  }
  entries_.push_back(PropertyEntry{sName, typeOfValue(vValue), vValue});
}

void PropertyCollection::gClear() { entries_.clear(); }

}  // namespace propbag
