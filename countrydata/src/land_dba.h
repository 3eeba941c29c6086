#pragma once
// OILandDBAClass: the double-taxation row (tLandDBA) that applies to one country in one year.
#include <array>
#include <string>

#include "dataobjects/dataobject.h"

namespace countrydata {

class OILandDBAClass final : public dataobjects::DataObject {
 public:
  OILandDBAClass();
  const com::MemberTable& members() const override;

  // The yes/no codes, by their column in the row buffer (7 to 27).
  static constexpr int32_t kFirstCode = 7;
  static constexpr int32_t kLastCode = 27;
  bool code(int32_t column) const { return mbCodes.at(column); }
  void code(int32_t column, bool value) { mbCodes.at(column) = value; }

  int32_t plLand_Id = 0;
  int32_t plSTADAT = 0;
  int32_t plSTABSJ = 0;
  int32_t plSTABSS = 0;
  int32_t plSTAFPR = 0;
  int32_t wlLandId = 0;

  // The year asked for: only 1900 < year < 3000 (error 0x80040361 otherwise).
  void wlJahr(int32_t year);
  // True exactly when the row's short access code is "F".
  bool pbSTAAFI() const { return msLandkurz == "F"; }

 private:
  const dataobjects::ColumnTable* columnTable() const override;
  void initSQL() override;

  std::array<bool, kLastCode + 1> mbCodes{};
  std::string msLandkurz;
  int32_t mlJahr = 0;
};

}  // namespace countrydata
