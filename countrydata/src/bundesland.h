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
  const dataobjects::ColumnTable* columnTable() const override;
  void initSQL() override;
};

}  // namespace countrydata
