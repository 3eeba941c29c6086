#pragma once
// A data class with a published interface of its own (one that other servers call through its
// slots, with by-reference arguments as its callers pass them): the template's members that such
// an interface declares again are forwarded here, once, instead of in every class.
//
//   class OIExampleClass final : public dataobjects::Published<OIExampleClassInterface> {
//    public:
//     OIExampleClass() : Published(classTraits()) {}
//     ...  // the interface's own members only
//   };
//
// The interface declares plID (get and let), gInitRecord, pdtMaxDate, pdtMinDate,
// gsLikeOperator, gvntConvertDate, gsConvertForLike and gSetFilterForGroupBy, as virtual members
// with the signatures below (the template's own take their arguments by value).
#include <string>

#include "dataobjects/dataobject.h"

namespace dataobjects {

template <class Interface>
class Published : public DataObject, public Interface {
 public:
  int32_t plID() override { return DataObject::plID(); }
  void plID(int32_t value) override { DataObject::plID(value); }
  void gInitRecord() override { DataObject::gInitRecord(); }
  double pdtMaxDate() override { return DataObject::pdtMaxDate(); }
  double pdtMinDate() override { return DataObject::pdtMinDate(); }
  std::string gsLikeOperator(int32_t& lSearch) override {
    return DataObject::gsLikeOperator(lSearch);
  }
  com::Variant gvntConvertDate(double& dtDatum, bool& bForUpdateFields) override {
    return DataObject::gvntConvertDate(dtDatum, bForUpdateFields);
  }
  std::string gsConvertForLike(std::string& sData) override {
    return DataObject::gsConvertForLike(sData);
  }
  void gSetFilterForGroupBy(std::string& sFilter, bool& bFilterAdd) override {
    DataObject::gSetFilterForGroupBy(sFilter, bFilterAdd);
  }

 protected:
  explicit Published(const ClassTraits& traits) : DataObject(traits) {}
};

}  // namespace dataobjects
