#pragma once
// OIStSchlClass: the tax keys of the suite's own accounting side (table tSteuerschluessel), per
// chart of accounts, with the mapping state towards the keys of a foreign system in the relation
// modes. Older generation of the data-object template; plain statement form.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "com/variant.h"
#include "dataobjects/dataobject.h"

namespace taxkeydata {

class OISteuerSatzClass;

inline constexpr const char* kStSchlProgId = "taxkeydata.OIStSchlClass";
inline constexpr const char* kStSchlClsid = "{83037431-95E4-11D3-AE90-0080C88ADDB7}";

enum geStSchlModus : int32_t {
  eStSchlModus_DEFAULT = 0,
  eStSchlModus_RELATION = 1,    // keys of the chart mapped to a foreign key of the system
  eStSchlModus_NORELATION = 2,  // keys of the chart without such a mapping
  eStSchlModus_LISTE = 3,       // both, marked by pbyZuordExist
};

enum Steuerart : uint8_t {
  Umsatzsteuer = 1,
  Vorsteuer = 2,
};

class OIStSchlClass final : public dataobjects::DataObject {
 public:
  OIStSchlClass();
  ~OIStSchlClass() override;

  const com::MemberTable& members() const override;

  // Selectors of the next statement.
  int32_t weModus = eStSchlModus_DEFAULT;
  int32_t weSystem = 0;  // rowsetcore::System
  std::string wsKontenrahmen;
  int32_t wlKr_ID = 0;
  uint8_t wbySteuerart = 0;
  int32_t wlID = 0;

  // The current record.
  int32_t plKr_ID = 0;
  int32_t plNr = 0;
  std::string psBezeichnung;
  com::DateValue pdtDatum;
  int32_t plMitarbeiter = 0;
  uint8_t pbyZuordExist = 0;
  int32_t plStSchlID = 0;  // published, not used by the class

  uint8_t pbySteuerart() const { return mbySteuerart; }
  // Accepts only a code of the tax-type table (error 0x80040241 otherwise).
  void pbySteuerart(uint8_t value);

  // The tax-type table: (1, "Umsatzsteuer"), (2, "Vorsteuer"); a copy.
  com::Variant pvSteuerarten() const { return mvntSteuerarten; }
  // Without a flag the name of the current tax type ("Ungültig" when none); with one the table.
  com::Variant pvSteuerart(const com::Variant* vFlag = nullptr) const;

  // The rates of the current key (a key-join rate object selected by wlSS_ID), the same object
  // on every read; it is opened again only when the current key has changed since the last read.
  std::shared_ptr<OISteuerSatzClass> poSteuersatz();

  // The key with the same number and type in chart lKR_ID_Neu; 0 when there is none.
  int32_t glSSID_Neu(int32_t lStSchl_ID, int32_t lKR_ID_Neu);
  // Two keys have the same number and type (both 0: True).
  bool gbSSGleich(int32_t lSS_ID1, int32_t lSS_ID2);

 private:
  void initSQL() override;
  const dataobjects::ColumnTable* columnTable() const override;
  static const dataobjects::ColumnTable& columnsFor(int32_t mode);
  static dataobjects::ColumnTable tableOf(int32_t mode);
  void checkEditAllowed(std::string_view operation) override;

  // Opens the set of one key (the class's own condition dropped); its number and type when
  // exactly one row comes back, else number 0.
  std::pair<int32_t, uint8_t> numberAndTypeOf(int32_t id);

  uint8_t mbySteuerart = 0;
  com::Variant mvntSteuerarten;
  // The tax-rate object handed out by poSteuersatz, closed and released with the key object,
  // and the key it was last opened for (none before the first open).
  dataobjects::Kept<OISteuerSatzClass> moSteuersatz;
  std::optional<int32_t> mlSteuersatzKey;
};

}  // namespace taxkeydata
