#pragma once
// PrCPropertyColClass: the properties of one document template in the order they were first
// declared or read, each with its variable type. Names compare without regard to case.
#include <vector>

#include "propbag/propertycol.h"
#include "property_string.h"

namespace propbag {

class PropertyCollection final : public PrCPropertyColClass {
 public:
  // A property that exists keeps its value (converted to the type given now). The description
  // is not part of the property string.
  void gAddProperty(const std::string& sName, const std::string& sDescription, int32_t lVarType,
                    const std::string& sDefault) override;
  // Reading sets the values of the properties in the string (declaring the ones not yet known);
  // declared properties missing from the string keep their values. Writing puts every property
  // into the string, so properties of the string that nobody declared survive a round trip.
  void gSerialize(bool bRead, std::string& sPropString) override;
  com::Variant gvntGetProperty(const std::string& sName) override;
  // An unknown name is declared with the value's type.
  void gSetProperty(const std::string& sName, const com::Variant& vValue) override;
  void gClear() override;

 private:
  PropertyEntry* find(const std::string& name);
  std::vector<PropertyEntry> entries_;
};

}  // namespace propbag
