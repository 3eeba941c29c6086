#pragma once
// OILandClass: the countries of table Land, chosen by mode, id or short access code, with the
// date-dependent reads of their details (through a short-lived OILandDetails) and the OSS and
// MOSS lookups.
#include <string>

#include "countrydata/oilandclass.h"
#include "dataobjects/published.h"

namespace dataobjects {
enum class OnLookupError;
}

namespace countrydata {

class OILandClass final : public dataobjects::Published<OILandClassInterface> {
 public:
  OILandClass();
  const com::MemberTable& members() const override;

  // ---- _OILandClass, in slot order (the template's members forwarded by Published) ----
  std::string psBezeichnung() override { return msBezeichnung; }
  void psBezeichnung(const std::string& value) override { msBezeichnung = value; }
  std::string psKurzbezeichnung() override { return msKurzbezeichnung; }
  void psKurzbezeichnung(const std::string& value) override { msKurzbezeichnung = value; }
  uint8_t pbyKZ() override { return mbyKZ; }
  void pbyKZ(uint8_t value) override { mbyKZ = value; }
  float pfEuroKurs() override { return mfEuroKurs; }
  void pfEuroKurs(float value) override { mfEuroKurs = value; }
  std::string psWaehrungsBez() override { return msWaehrungsBez; }
  void psWaehrungsBez(const std::string& value) override { msWaehrungsBez = value; }
  std::string psWaehrungsKuerzel() override { return msWaehrungsKuerzel; }
  void psWaehrungsKuerzel(const std::string& value) override { msWaehrungsKuerzel = value; }
  std::string pcLandtyp() override { return mcLandtyp; }
  void pcLandtyp(const std::string& value) override { mcLandtyp = value; }
  int32_t plLaendergruppe() override;
  void plLaendergruppe(int32_t) override {}  // the group is read from the details, not stored
  eLandModus weLandModus() override { return meLandModus; }
  void weLandModus(eLandModus value) override { meLandModus = value; }
  int32_t plLaendernummer() override { return mlLaendernummer; }
  void plLaendernummer(int32_t value) override { mlLaendernummer = value; }
  std::string psISO2() override { return msISO2; }
  void psISO2(const std::string& value) override { msISO2 = value; }
  std::string psKurzbez() override { return msKurzbez; }
  void psKurzbez(const std::string& value) override { msKurzbez = value; }
  void wsKurzzugriff(const std::string& value) override { msKurzzugriff = value; }
  int32_t wlId() override { return mlId; }
  void wlId(int32_t value) override { mlId = value; }
  double pdtGueltigAbZ(double& vntGueltig) override;
  int32_t plLaendergruppeZ(com::Variant* vntGueltig = nullptr) override;
  double wdtGueltig() override { return mdtGueltig; }
  void wdtGueltig(double value) override { mdtGueltig = value; }
  com::Variant pvMossLaender(double& dtStichtag) override;
  com::Currency pcMossSteuer(int32_t& dlLaID, double& dtStichtag) override;
  int32_t plGetMossLandIdFromISO2(std::string& sISO2) override;
  void pbOssStichtagAktiv(bool value) override { mbOssStichtagAktiv = value; }
  bool pbOssStichtagAktiv() override { return mbOssStichtagAktiv; }
  com::Variant pvOSSLaender(double& dtStichtag) override;
  int32_t plGetOssStSatzIdFromISO2StSatz(std::string& sISO2, double& dtGueltigAb,
                                         com::Currency& cStSatz) override;
  int32_t plGetOssStSatzIdFromLandIdStSatz(int32_t& lLandId, double& dtGueltigAb,
                                           com::Currency& cStSatz) override;

 private:
  void initSQL() override;
  const dataobjects::ColumnTable* columnTable() const override;

  // Reads the details of the current country valid on mdtDetailsKeyDate.
  void mReadDetails();
  // The frame of the OSS and MOSS lookups (land_lookups.cpp): runs `body` with a record set of
  // its own, under the lookup's error handler.
  template <class Body>
  decltype(auto) lookup(std::string_view operation, dataobjects::OnLookupError onError,
                        Body&& body);
  // A trace line of a lookup, when the trace is on.
  void traceLookup(const std::string& text);
  // The date literal of a key day in a lookup statement; the zero date fails.
  std::string keyDateLiteral(double day) const;

  std::string msBezeichnung;
  std::string msKurzbezeichnung;
  uint8_t mbyKZ = 0;
  float mfEuroKurs = 0;
  std::string msWaehrungsBez;
  std::string msWaehrungsKuerzel;
  std::string mcLandtyp;
  std::string msISO2;
  int32_t mlLaendernummer = 0;
  std::string msKurzbez;

  eLandModus meLandModus = eDefault;
  int32_t mlId = 0;
  std::string msKurzzugriff;
  double mdtGueltig = 0;
  bool mbOssStichtagAktiv = true;

  // The last details request: its key date and what the read delivered.
  double mdtDetailsKeyDate = 0;
  int32_t mlDetailsGroup = 0;
  double mdtDetailsValidFrom = 0;
};

}  // namespace countrydata
