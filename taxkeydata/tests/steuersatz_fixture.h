#pragma once
// OISteuerSatzClass over the scripted platform services, with rows of both column layouts.
#include "fixture.h"
#include "taxkeydata/oisteuersatzclass.h"

namespace taxkeydata::test {

inline Variant day(int y, int m, int d) { return Variant::date(com::dateSerial(y, m, d)); }
inline Variant money(int64_t hundredths) {
  return Variant(com::Currency::fromScaled(hundredths * 100));
}

// The rate columns from the percentage on (both layouts end with them), as the service
// delivers them: numbers, Null for an empty account.
inline std::vector<Variant> rateTail() {
  return {money(1900),
          Variant(int32_t(1776)),
          Variant::null(),
          Variant(int32_t(8736)),
          Variant(int32_t(3804)),
          Variant(uint8_t(3)),
          money(250),
          Variant(int32_t(4711)),
          Variant(int16_t(1)),
          Variant(1571.0),
          Variant(1771.0)};
}

// The properties that the row read makes of rateTail().
inline void expectRateTail(const OISteuerSatzClass& o) {
  EXPECT_EQ(o.pcProzent.scaled, 190000);
  EXPECT_EQ(o.plKto_faellig, 1776);
  EXPECT_EQ(o.plKto_nicht_faellig, 0);  // Null
  EXPECT_EQ(o.plSkonto_Kto, 8736);
  EXPECT_EQ(o.plErwerb_Kto, 3804);
  EXPECT_EQ(o.pbyKz_EU, 3);
  EXPECT_EQ(o.pcAnteil_privat.scaled, 25000);
  EXPECT_EQ(o.plKto_auf, 4711);
  EXPECT_TRUE(o.pbVorsteuerBuchungskonto);
  EXPECT_EQ(o.pdFolgeperAbzug_Kto, 1571.0);
  EXPECT_EQ(o.pdFolgeperFaellig_Kto, 1771.0);
}

// A row of the rate-table layout (columns 0..15).
inline std::vector<Variant> rateRow(int32_t id, int32_t key) {
  std::vector<Variant> row = {Variant(id), Variant(key), Variant("USt 19 %"), day(2021, 1, 1),
                              day(2021, 12, 31)};
  for (auto& v : rateTail()) row.push_back(v);
  return row;
}

// A row of the key-join layout (columns 0..22); `id` 0 is a key without rate.
inline std::vector<Variant> joinRow(int32_t id, int32_t key) {
  std::vector<Variant> row = {id ? Variant(id) : Variant::null(),
                              id ? Variant(key) : Variant::null(),
                              Variant(key),
                              Variant(int32_t(1)),
                              Variant(uint8_t(1)),
                              Variant(int32_t(3)),
                              Variant("Umsatzsteuer Regelsatz"),
                              day(1998, 1, 1),
                              Variant(int32_t(7))};
  if (id == 0) {
    row.resize(23, Variant::null());
    return row;
  }
  for (Variant v : {Variant("USt 19 %"), day(2021, 1, 1), Variant::null()}) row.push_back(v);
  for (auto& v : rateTail()) row.push_back(v);
  return row;
}

// The properties that the row read makes of the key columns of joinRow(id, 2).
inline void expectJoinKey(const OISteuerSatzClass& o) {
  EXPECT_EQ(o.plStSchlID, 2);
  EXPECT_EQ(o.plKr_ID, 1);
  EXPECT_EQ(o.pbyArt, 1);
  EXPECT_EQ(o.plNr, 3);
  EXPECT_EQ(o.psBezeichnung_StSchl, "Umsatzsteuer Regelsatz");
  EXPECT_EQ(o.pdtDatum.days, com::dateSerial(1998, 1, 1));
  EXPECT_EQ(o.plMitarbeiter, 7);
}

inline service_doubles::Result resultOf(int32_t colBound, std::vector<std::vector<Variant>> rows) {
  service_doubles::Result r;
  r.colBound = colBound;
  r.rows = std::move(rows);
  return r;
}

class SteuerSatzTest : public ::testing::Test {
 protected:
  SteuerSatzTest() { serve(resultOf(22, {})); }
  // Every record set created from now on serves `r`.
  void serve(service_doubles::Result r) {
    services.recordSets.setup([r](service_doubles::ScriptedRecordSet& s) { s.setResult(r); });
  }
  std::shared_ptr<OISteuerSatzClass> make() { return std::make_shared<OISteuerSatzClass>(); }
  std::shared_ptr<OISteuerSatzClass> opened(int32_t mode, service_doubles::Result r) {
    serve(std::move(r));
    auto o = make();
    o->weModus = mode;
    o->openSet();
    return o;
  }
  service_doubles::ScriptedRecordSet& rs() { return services.recordSets.last(); }
  service_doubles::Services services;
};

// The context line of this class before an operation name.
inline const std::string kLine = "\r\ntaxkeydata.OISteuerSatzClass.";

}  // namespace taxkeydata::test
