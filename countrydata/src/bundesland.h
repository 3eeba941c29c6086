#pragma once
// OIBundeslandClass: the federal states of table Bundesland, all in name order or one by id.
#include <string>

#include "dataobjects/dataobject.h"

namespace countrydata {

class OIBundeslandClass final : public dataobjects::DataObject {
 public:
  OIBundeslandClass();
  const com::MemberTable& members() const override;

  std::string psName;
  std::string psKey;
  int32_t wlId = 0;  // one state by id; 0: all states

 private:
  void initSQL() override;
  void readRow() override;
  std::optional<std::string> columnFor(const std::string& name) override;
  std::optional<com::Variant> readByName(const std::string& name) override;
  bool writeByName(const std::string& name, const com::Variant& value) override;
  void listProperties(std::vector<com::Variant>& list) override;
};

}  // namespace countrydata
