#pragma once
// OIStSchlZuordClass: the mapping between own tax keys (tSteuerschluessel) and the tax keys of
// foreign accounting systems (tSteuerschluesselForeign), one row of tSteuerschluesselRelation
// each, listed per own chart of accounts with both keys joined in. Newer generation of the
// data-object template; grouped statement form.
#include <cstdint>
#include <string>

#include "com/variant.h"
#include "dataobjects/dataobject.h"

namespace taxkeydata {

inline constexpr const char* kStSchlZuordProgId = "taxkeydata.OIStSchlZuordClass";
inline constexpr const char* kStSchlZuordClsid = "{8303742E-95E4-11D3-AE90-0080C88ADDB7}";

enum geStSchlZModus : int32_t {
  eStSchlZModus_READONLY = 0,
  eStSchlZModus_READWRITE = 1,
};

class OIStSchlZuordClass final : public dataobjects::DataObject {
 public:
  OIStSchlZuordClass();

  const com::MemberTable& members() const override;

  // Selectors of the next statement: the own chart (0 lists every mapping), and with it the
  // foreign chart (empty: keys without chart) and system (0: any).
  int32_t wlKr_ID = 0;
  std::string wsKontenrahmen;
  int32_t weSystem = 0;  // rowsetcore::System
  // Kept for the caller; editing works in both modes.
  int32_t weModus = eStSchlZModus_READONLY;

  // The current mapping: the two keys it pairs, written by gNew and gEdit...
  int32_t plTalvexID = 0;
  int32_t plForeignID = 0;
  // ...and what is joined in on reading, never written.
  int16_t plTalvexKRID = 0;
  uint8_t pbyTalvexArt = 0;
  int32_t plTalvexNr = 0;
  std::string psTalvexBezeichnung;
  std::string psForeignKontenrahmen;
  uint8_t pbyForeignArt = 0;
  int32_t plForeignNr = 0;
  std::string psForeignBezeichnung;
  int32_t peForeignSystem = 0;  // rowsetcore::System
  int32_t plForeignSachverhalt13b = 0;

  // Texts of the two tax types ("Ungültig" for a code not in the table).
  std::string psTalvexArt() const;
  std::string psForeignArt() const;
  // Name of peForeignSystem in the suite's system list; a value not in it names the first
  // system of the list.
  std::string psForeignSystem() const;

  // Finds, in the open set, the mapping of the foreign key with this number and type whose
  // reverse-charge case is 0 (the first form) or the one given.
  void gFindForeignStSchl(int32_t lForeignNr, uint8_t byForeignArt);
  void gFindForeignStSchl2(int32_t lForeignNr, uint8_t byForeignArt,
                           int32_t lForeignSachverhalt13b);

 private:
  void initSQL() override;
  const dataobjects::ColumnTable* columnTable() const override;
  void listProperties(std::vector<com::Variant>& list) override;

  std::string msGetSteuerArt(uint8_t type) const;
  void findByCondition(std::string condition);

  com::Variant mvntSteuerarten;
  com::Variant mvntSystems;
};

}  // namespace taxkeydata
