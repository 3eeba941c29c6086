// The OSS and MOSS rate lookups of OISteuerSatzClass. The MOSS rate of a country and the OSS
// rate id of a country and percentage come from the country lists of an OILandClass of
// countrydata, created by its class identifier and called through its published interface
// (taxkeydata never links countrydata); the two lookups by OSS rate id run a statement of their
// own. Each public lookup hands the work to a private worker; an error passing through gets the
// worker's context line first, then the public operation's.
#include "com/convert.h"
#include "com/registry.h"
#include "countrydata/oilandclass.h"
#include "dataobjects/lookup_recordset.h"
#include "taxkeydata/oisteuersatzclass.h"

namespace taxkeydata {

namespace {

using dataobjects::LookupRecordset;
using dataobjects::OnLookupError;

// EU markers whose percentage comes from these lookups.
constexpr uint8_t kMarkerMoss = 6;
bool isOssMarker(uint8_t marker) { return marker >= 7 && marker <= 9; }

// One entry of a country list, split at "|". A field beyond the last is out of range (9).
class ListEntry {
 public:
  explicit ListEntry(const com::Variant& entry) {
    const std::string text = com::toString(entry);
    size_t start = 0;
    for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
      fields_.push_back(text.substr(start, bar - start));
    fields_.push_back(text.substr(start));
  }
  const std::string& field(size_t i) const {
    if (i >= fields_.size()) com::raise(com::err::SubscriptOutOfRange);
    return fields_[i];
  }
  // The field converted as the platform converts text: a text that is no number fails (13).
  int32_t id(size_t i) const { return com::toLong(com::Variant(field(i))); }
  com::Currency amount(size_t i) const { return com::toCurrency(com::Variant(field(i))); }

 private:
  std::vector<std::string> fields_;
};

// The entries of a list from index 0 to its upper bound; a list without elements has no upper
// bound (9).
const std::vector<com::Variant>& entriesOf(const com::Variant& list) {
  const com::Array& a = list.array();
  (void)a.ubound();
  return a.elements();
}

std::shared_ptr<countrydata::OILandClassInterface> newCountryObject() {
  auto land = com::createAs<countrydata::OILandClassInterface>(countrydata::kLandClsid);
  land->gInitRecord();
  return land;
}

}  // namespace

// ---- MOSS: the standard rate of a country from the kept country object's list ----

com::Currency OISteuerSatzClass::gcGetMossKeaLandStSatzProz(com::DateValue& dtStichtag,
                                                            int32_t& lMossKeaLandId) {
  return guarded("gcGetMossKeaLandStSatzProz", [&] {
    if (dtStichtag.days == 0 || lMossKeaLandId == 0) return com::Currency{};
    return mcGetMossKeaLandStSatzProz(dtStichtag.days, lMossKeaLandId);
  });
}

void OISteuerSatzClass::mInitLaender(double dtStichtag) {
  guarded("mInitLaender", [&] {
    if (!moLand) {
      moLand = newCountryObject();
      moLand->pbOssStichtagAktiv(false);
    }
    mvntMossLaender = moLand->pvMossLaender(dtStichtag);  // fetched anew on every call
  });
}

com::Currency OISteuerSatzClass::mcGetMossKeaLandStSatzProz(double dtStichtag,
                                                            int32_t lMossKeaLandId) {
  return guarded("mcGetMossKeaLandStSatzProz", [&] {
    mInitLaender(dtStichtag);
    using Pos = countrydata::KEAPos;
    for (const com::Variant& e : entriesOf(mvntMossLaender)) {
      const ListEntry entry(e);
      if (entry.id(static_cast<size_t>(Pos::ePos_LandID)) == lMossKeaLandId)
        return entry.amount(static_cast<size_t>(Pos::ePOS_Proz));
    }
    return com::Currency{};
  });
}

void OISteuerSatzClass::letEuMossKeaLandId(int32_t value) {
  guarded("wlEuMossKeaLandId", [&] {
    wlEuMossKeaLandId = value;
    // No zero-date test here: the list of the zero date fails, and pcProzent stays as it was.
    if (value != 0 && pbyKz_EU == kMarkerMoss)
      pcProzent = mcGetMossKeaLandStSatzProz(pdtEuMossKeaGueltigVon.days, value);
  });
}

// ---- OSS: the rate id of a country and percentage from a country object's list ----

int32_t OISteuerSatzClass::glGetOSSStSatzId_LandIdStProz(com::DateValue& dtGueltig, int32_t& lLaId,
                                                         com::Currency& cProz) {
  return guarded("glGetOSSStSatzId_LandIdStProz", [&] {
    if (lLaId == 0 || dtGueltig.days == 0) return 0;
    return mlGetOSSStSatzId_LandIdStProz(dtGueltig.days, lLaId, cProz);
  });
}

int32_t OISteuerSatzClass::mlGetOSSStSatzId_LandIdStProz(double dtGueltig, int32_t lLaId,
                                                         com::Currency cProz) {
  std::shared_ptr<countrydata::OILandClassInterface> land;
  auto body = [&] {
    land = newCountryObject();
    const com::Variant list = land->pvOSSLaender(dtGueltig);
    int32_t id = 0;
    // A day without any OSS rate gives a list without elements: no rate, as for a list
    // without the country.
    if (list.array().dimensioned()) {
      using Pos = countrydata::OSSPos;
      for (const com::Variant& e : entriesOf(list)) {
        const ListEntry entry(e);
        // Both fields are converted for every entry, as the comparison takes them both.
        const bool country = entry.id(static_cast<size_t>(Pos::ePos_LandID)) == lLaId;
        const bool percentage = entry.amount(static_cast<size_t>(Pos::ePOS_Proz)) == cProz;
        if (country && percentage) {
          id = entry.id(static_cast<size_t>(Pos::ePos_StSatzID));
          break;
        }
      }
    }
    land->gCloseSet();
    land.reset();
    return id;
  };
  return guarded("mlGetOSSStSatzId_LandIdStProz", body, [&](com::Error&) {
    if (land) land->gCloseSet();
    land.reset();
  });
}

// ---- by OSS rate id: a statement of their own ----

com::Currency OISteuerSatzClass::gcGetOSS_StSatzProz(int32_t& lOssStSatzId) {
  return guarded("gcGetOSS_StSatzProz", [&] {
    if (lOssStSatzId == 0) return com::Currency{};
    return mcGetOSS_StSatzProz(lOssStSatzId);
  });
}

com::Currency OISteuerSatzClass::mcGetOSS_StSatzProz(int32_t lOssStSatzId) {
  return dataobjects::runLookup(
      traits().program, traits().className, "mcGetOSS_StSatzProz", OnLookupError::LeaveToRelease,
      [&](LookupRecordset& rs) {
        rs.open(LookupRecordset::CommandContext::DoNotAsk);
        const int32_t rows = rs.execute(
            " SELECT Steuersatz FROM dbo.REt_MossSteuersaetze WHERE REt_MossSteuersaetze_ID = " +
                std::to_string(lOssStSatzId),
            1);
        const com::Currency percentage = rows == 1 ? rs.amount("Steuersatz") : com::Currency{};
        rs.end();
        rs.close();
        return percentage;
      });
}

bool OISteuerSatzClass::gbGetOSSLandIsoProz_StSatzId(int32_t& lStSatzId, std::string& sLandIso2,
                                                     com::Currency& cProz) {
  return guarded("gbGetOSSLandIsoProz_StSatzId", [&] {
    if (lStSatzId == 0) return false;
    return mbGetOSSLandIsoProz_StSatzId(lStSatzId, sLandIso2, cProz);
  });
}

bool OISteuerSatzClass::mbGetOSSLandIsoProz_StSatzId(int32_t lStSatzId, std::string& sLandIso2,
                                                     com::Currency& cProz) {
  return dataobjects::runLookup(
      traits().program, traits().className, "mbGetOSSLandIsoProz_StSatzId",
      OnLookupError::EndAndClose, [&](LookupRecordset& rs) {
        rs.open(LookupRecordset::CommandContext::DoNotAsk);
        const int32_t rows = rs.execute(
            "SELECT ms.Steuersatz, ld.dcISO2 FROM dbo.REt_MossSteuersaetze ms INNER JOIN dbo.Land "
            "ld ON ld.La_Id = ms.La_Id "
            " WHERE ms.REt_MossSteuersaetze_Id = " +
            std::to_string(lStSatzId));
        const bool found = rows == 1;
        if (found) {
          sLandIso2 = rs.text("dcISO2");
          cProz = rs.amount("Steuersatz");
        }
        rs.end();
        rs.close();
        return found;
      });
}

void OISteuerSatzClass::letEuOssStSatzId(int32_t value) {
  guarded("wlEuOssStSatzId", [&] {
    wlEuOssStSatzId = value;
    if (value == 0 || !isOssMarker(pbyKz_EU)) return;
    std::string iso2;  // not used: only the percentage goes into pcProzent
    com::Currency percentage;
    if (mbGetOSSLandIsoProz_StSatzId(value, iso2, percentage)) pcProzent = percentage;
  });
}

}  // namespace taxkeydata
