#pragma once
// PrCPropertyColClass: a collection of named, typed properties that serialises to one property
// string (the DokV_PropString of a document template). The format of the string is the service's.
// Every operation raises a com::Error when it fails.
#include <string>

#include "com/members.h"

namespace propbag {

inline constexpr const char* kPropertyColProgId = "propbag.PrCPropertyColClass";

class PrCPropertyColClass : public com::Object {
 public:
  // Declares a property of the variable type lVarType (8 = String). Update modules pass
  // (name, "", 8, "").
  virtual void gAddProperty(const std::string& sName, const std::string& sDescription,
                            int32_t lVarType, const std::string& sDefault) = 0;
  // bRead True: fills the declared properties from sPropString. bRead False: writes the collection
  // back into sPropString (properties found in the string but not declared are kept).
  virtual void gSerialize(bool bRead, std::string& sPropString) = 0;
  // Value of a property; Empty when it has none.
  virtual com::Variant gvntGetProperty(const std::string& sName) = 0;
  virtual void gSetProperty(const std::string& sName, const com::Variant& vValue) = 0;
  // Empties the collection (declarations and values).
  virtual void gClear() = 0;

  std::string typeName() const override { return "PrCPropertyColClass"; }
  const com::MemberTable& members() const override {
    using com::Args;
    using com::fromVariant;
    using com::requiredArg;
    using P = PrCPropertyColClass;
    static const com::MemberTable table(
        "PrCPropertyColClass",
        {
            com::sub<P>("gAddProperty",
                        [](P& p, Args a) {
                          p.gAddProperty(fromVariant<std::string>(requiredArg(a, 0)),
                                         fromVariant<std::string>(requiredArg(a, 1)),
                                         fromVariant<int32_t>(requiredArg(a, 2)),
                                         fromVariant<std::string>(requiredArg(a, 3)));
                        }),
            com::sub<P>("gSerialize",
                        [](P& p, Args a) {
                          com::ByRef<std::string> s(requiredArg(a, 1));
                          p.gSerialize(fromVariant<bool>(requiredArg(a, 0)), s);
                        }),
            com::method<P>("gvntGetProperty",
                           [](P& p, Args a) {
                             return p.gvntGetProperty(fromVariant<std::string>(requiredArg(a, 0)));
                           }),
            com::sub<P>("gSetProperty",
                        [](P& p, Args a) {
                          p.gSetProperty(fromVariant<std::string>(requiredArg(a, 0)),
                                         requiredArg(a, 1));
                        }),
            com::sub<P>("gClear", [](P& p, Args) { p.gClear(); }),
        });
    return table;
  }
};

}  // namespace propbag
