#pragma once
// OISteuerSatzClass: the tax rates of table Steuersatz, each a percentage with its posting
// accounts and EU marker, valid from a day and belonging to one tax key. Two column layouts,
// chosen by weModus when a set is opened: the rate table alone (kRateTableMode), or the tax keys
// left-joined with their rates (every other value), where new and changed rates are written
// through short-lived objects of the rate table and, for a new key, of OIStSchlClass.
// Newer generation of the data-object template; grouped statement form.
#include <cstdint>
#include <memory>
#include <string>

#include "com/variant.h"
#include "dataobjects/dataobject.h"

namespace countrydata {
class OILandClassInterface;
}

namespace taxkeydata {

inline constexpr const char* kSteuerSatzProgId = "taxkeydata.OISteuerSatzClass";
inline constexpr const char* kSteuerSatzClsid = "{8303742B-95E4-11D3-AE90-0080C88ADDB7}";

// weModus of the rate-table layout; any other value lists the keys with their rates.
inline constexpr int32_t kRateTableMode = -1;

class OISteuerSatzClass : public dataobjects::DataObject {
 public:
  OISteuerSatzClass();

  const com::MemberTable& members() const override;

  bool rateTableMode() const { return weModus == kRateTableMode; }

  // Selectors of the next statement (which of them a layout ignores: see the composition).
  int32_t weModus = 0;
  int32_t wlID = 0;     // rate-table layout: the rate with this Stsatz_ID
  int32_t wlSS_ID = 0;  // the rates of this tax key
  int32_t wlKr_ID = 0;  // key-join layout: the keys of this chart of accounts
  int32_t wlNr = 0;     // key-join layout with wlKr_ID: the key with this number and kind
  uint8_t wbyArt = 0;
  com::DateValue wdtStichtag;  // key-join layout: only rates valid from this day or earlier
  // Country of the MOSS rate lookup; cleared whenever a set opens in the rate-table layout.
  // Assigned (or set by name) it is only stored; letEuMossKeaLandId also looks the rate up.
  int32_t wlEuMossKeaLandId = 0;
  com::DateValue pdtEuMossKeaGueltigVon;  // the day of that lookup; a stored value
  int32_t wlEuOssStSatzId = 0;            // the OSS rate of letEuOssStSatzId; a stored value
  int32_t plStSatz_Id = 0;                // published; the object neither reads nor fills it

  // The current rate (plID, column 0, is the template's).
  int32_t plStSchlID = 0;
  std::string psBezeichnung_StSatz;
  com::DateValue pdtGueltigVon;
  com::DateValue pdtGueltigBis;  // read; never written (the column is left to the database)
  com::Currency pcProzent;
  int32_t plKto_faellig = 0;
  int32_t plKto_nicht_faellig = 0;
  int32_t plSkonto_Kto = 0;
  int32_t plErwerb_Kto = 0;
  uint8_t pbyKz_EU = 0;
  com::Currency pcAnteil_privat;
  int32_t plKto_auf = 0;
  bool pbVorsteuerBuchungskonto = false;
  double pdFolgeperAbzug_Kto = 0;
  double pdFolgeperFaellig_Kto = 0;

  // The tax key of the current row (key-join layout; the rate-table layout leaves them alone).
  int32_t plKr_ID = 0;
  uint8_t pbyArt = 0;  // Steuerart
  int32_t plNr = 0;
  std::string psBezeichnung_StSchl;
  com::DateValue pdtDatum;
  int32_t plMitarbeiter = 0;

  // Rate-table layout: the template's insert and update. Key-join layout: the rate (and first
  // its tax key when plStSchlID is 0) through auxiliary objects, in the caller's transaction.
  void gNew() override;
  void gEdit() override;
  // Copies the key and rate fields by name from any object that has them (late bound).
  void gUebernehmen(com::Object& oQuelle);
  // Without a flag the text of the current EU marker (Empty when it has none); with one the
  // whole list of (code, text) pairs.
  com::Variant pvKz_EU(const com::Variant* vFlag = nullptr) const;

  // ---- the OSS and MOSS rate lookups (oisteuersatz_oss.cpp) ----
  // The MOSS standard rate of a country on a day, from the MOSS list of the kept country object;
  // 0 for the zero date or country 0 (without a lookup) and for a country the list leaves out.
  com::Currency gcGetMossKeaLandStSatzProz(com::DateValue& dtStichtag, int32_t& lMossKeaLandId);
  // The percentage of an OSS rate, whatever its day; 0 when there is no such rate.
  com::Currency gcGetOSS_StSatzProz(int32_t& lOssStSatzId);
  // The OSS rate of a country with exactly that percentage valid on a day, from the OSS list of
  // a country object made for the call; 0 when there is none.
  int32_t glGetOSSStSatzId_LandIdStProz(com::DateValue& dtGueltig, int32_t& lLaId,
                                        com::Currency& cProz);
  // True when the OSS rate exists; then the ISO code of its country and its percentage are
  // written. False leaves both as they were.
  bool gbGetOSSLandIsoProz_StSatzId(int32_t& lStSatzId, std::string& sLandIso2,
                                    com::Currency& cProz);
  // The lets of the typed properties wlEuMossKeaLandId and wlEuOssStSatzId: they store the value,
  // then, for a value other than 0, fill pcProzent with the MOSS standard rate on
  // pdtEuMossKeaGueltigVon (EU marker 6) or with the percentage of the OSS rate (markers 7 to 9).
  // Any other marker, or a failed lookup, leaves pcProzent alone; the value stays stored.
  void letEuMossKeaLandId(int32_t value);
  void letEuOssStSatzId(int32_t value);

 protected:
  void initSQL() override;
  // The table of the layout weModus chooses (rate table, or keys joined with their rates).
  const dataobjects::ColumnTable* columnTable() const override;
  // "mUpdateProperties Zeile: " and the step that failed, ten times its column.
  std::string rowReadLabel() const override;

 private:
  void newInKeyJoin();
  void editInKeyJoin();
  // Hands the rate fields that key-join gNew and gEdit pass on to the rate-table object.
  void passRateTo(OISteuerSatzClass& rate) const;

  // The workers of the lookups, each with its own context line.
  void mInitLaender(double dtStichtag);
  com::Currency mcGetMossKeaLandStSatzProz(double dtStichtag, int32_t lMossKeaLandId);
  com::Currency mcGetOSS_StSatzProz(int32_t lOssStSatzId);
  int32_t mlGetOSSStSatzId_LandIdStProz(double dtGueltig, int32_t lLaId, com::Currency cProz);
  bool mbGetOSSLandIsoProz_StSatzId(int32_t lStSatzId, std::string& sLandIso2,
                                    com::Currency& cProz);

  com::Variant mvntKzEU;  // the EU marker list, built at creation
  // The country object of the MOSS lookups, made on the first and kept for the object's life,
  // and the MOSS list it gave last.
  std::shared_ptr<countrydata::OILandClassInterface> moLand;
  com::Variant mvntMossLaender;
};

}  // namespace taxkeydata
