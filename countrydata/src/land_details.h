#pragma once
// OILandDetails: the details row of one country (country group, MOSS standard rate) valid on a
// key date, from table tLandDetails. OILandClass uses one for each date-dependent read.
#include "com/variant.h"
#include "dataobjects/dataobject.h"

namespace countrydata {

class OILandDetails final : public dataobjects::DataObject {
 public:
  OILandDetails();
  const com::MemberTable& members() const override;

  // Selectors.
  int32_t wlLandId = 0;
  double wdtGueltig = 0;  // the key date; the zero date: no date applies
  // The row read.
  int32_t pdtGueltigAb = 0;  // valid-from day as its whole day number
  int32_t plLaendergruppe = 0;
  com::Variant pcMossSteuersatz;  // Currency, or the Integer 0 when the column has no value

 private:
  const dataobjects::ColumnTable* columnTable() const override;
  void initSQL() override;
};

}  // namespace countrydata
