#pragma once
// OIStSchlFremdClass: the tax keys of foreign accounting systems (table
// tSteuerschluesselForeign), per system and chart of accounts of that system, listed by their
// mapping to the own keys of one chart (tSteuerschluesselRelation) and marked with whether such a
// mapping exists. Newer generation of the data-object template; grouped statement form.
#include <cstdint>
#include <string>

#include "com/variant.h"
#include "dataobjects/dataobject.h"

namespace taxkeydata {

inline constexpr const char* kStSchlFremdProgId = "taxkeydata.OIStSchlFremdClass";
inline constexpr const char* kStSchlFremdClsid = "{83037434-95E4-11D3-AE90-0080C88ADDB7}";

enum geStSchlFModus : int32_t {
  eStSchlFModus_DEFAULT = 0,     // every foreign key of every system; editable
  eStSchlFModus_RELATION = 1,    // keys of system and chart mapped to an own key of wlKr_ID
  eStSchlFModus_NORELATION = 2,  // keys of system and chart not mapped to any own key of wlKr_ID
  eStSchlFModus_KRLISTE = 3,     // the distinct charts of the system
  eStSchlFModus_STLISTE = 4,     // keys of system and chart; editable
  eStSchlFModus_LISTE = 5,       // every key of system and chart, marked by pbyZuordExist
};

class OIStSchlFremdClass final : public dataobjects::DataObject {
 public:
  OIStSchlFremdClass();

  const com::MemberTable& members() const override;

  // Selectors of the next statement.
  int32_t weModus = eStSchlFModus_DEFAULT;
  int32_t weSystem = 0;  // rowsetcore::System
  std::string wsKontenrahmen;
  int32_t wlKr_ID = 0;

  // The current record.
  std::string psKontenrahmen;
  int32_t plNr = 0;
  std::string psBezeichnung;
  int32_t peSystem = 0;  // rowsetcore::System
  int32_t plSachverhalt13b = 0;

  uint8_t pbySteuerart() const { return mbySteuerart; }
  // Accepts only a code of the tax-type table (error 0x80040241 otherwise).
  void pbySteuerart(uint8_t value);
  // 1 when the row's key is mapped to an own key of chart wlKr_ID; only in the modes that mark
  // their rows (error 0x80040240 in the others).
  uint8_t pbyZuordExist() const;
  // Text of pbySteuerart from the tax-type table, "Ungültig" when it names no type.
  std::string psSteuerart() const;
  // Without a flag as psSteuerart; with one the whole tax-type table.
  com::Variant pvSteuerart(const com::Variant* vFlag = nullptr) const;

 private:
  void initSQL() override;
  const dataobjects::ColumnTable* columnTable() const override;
  void listProperties(std::vector<com::Variant>& list) override;
  void checkEditAllowed(std::string_view operation) override;

  // The columns as the modes of one shape (what they read, write and mark) see them.
  enum class Shape { Editable, Refused, Relation, Union, ChartList };
  static dataobjects::ColumnTable tableOf(Shape shape);
  Shape shape() const;

  // The modes whose rows carry the mapping flag (column 7).
  bool marksMapping() const;

  uint8_t mbySteuerart = 0;
  uint8_t mbyZuordExist = 0;
  com::Variant mvntSteuerarten;
};

}  // namespace taxkeydata
