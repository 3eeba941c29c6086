// Access by name: the key and property lists and pvProperty, read and write.
#include "com/convert.h"
#include "dataobjects/dataobject.h"

namespace dataobjects {

com::Variant DataObject::pvGetKeys() {
  return guarded("pvGetKeys", [&] {
    std::vector<com::Variant> list{com::Variant("ID")};
    listKeys(list);
    return com::Variant(com::Array::of(std::move(list)));
  });
}

com::Variant DataObject::pvGetProperties() {
  return guarded("pvGetProperties", [&] {
    std::vector<com::Variant> list{com::Variant("plID")};
    listProperties(list);
    return com::Variant(com::Array::of(std::move(list)));
  });
}

com::Variant DataObject::pvProperty(std::string& sProperty) {
  auto body = [&] {
    if (std::optional<com::Variant> v = readByName(sProperty)) return *v;
    return guarded("pvProperty - Get (RecordSetClass700)", [&] {
      if (sProperty == "plID" || sProperty == "ID") return com::Variant(plID());
      raiseOwn(traits_.program, errnum::UnknownProperty,
               "unbekanntes Property [" + sProperty + "]");
    });
  };
  if (traits_.propertyGetLabel.empty()) return body();
  return guarded(traits_.propertyGetLabel, body);
}

void DataObject::pvProperty(std::string& sProperty, const com::Variant& value) {
  auto body = [&] {
    if (writeByName(sProperty, value)) return;
    guarded("pvProperty - Let (RecordSetClass700)", [&] {
      if (sProperty == "plID" || sProperty == "ID") return plID(com::toLong(value));
      raiseOwn(traits_.program, errnum::UnknownProperty,
               "unbekanntes Property [" + sProperty + "]");
    });
  };
  if (traits_.propertyLetLabel.empty()) return body();
  guarded(traits_.propertyLetLabel, body);
}

}  // namespace dataobjects
