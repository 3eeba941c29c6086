// OISteuerSatzClass: creation with its EU marker list, the editing of the key-join layout
// through auxiliary objects, the copy from another object, and the marker texts.
#include "taxkeydata/oisteuersatzclass.h"

#include "com/convert.h"
#include "dataobjects/auxiliary.h"
#include "dataobjects/codetable.h"
#include "taxkeydata/oistschlclass.h"

namespace taxkeydata {

namespace {

using S = OISteuerSatzClass;

// (code, text) in the order the list is offered: code 4 stands before code 3.
com::Variant euMarkerList() {
  using com::Variant;
  return dataobjects::codeTable(
      {{Variant(int16_t{0}), "Inland/Drittland"},
       {Variant(int16_t{1}), "EU Lieferung/Erwerb"},
       {Variant(int16_t{2}), "EU Dreiecksgeschäfte"},
       {Variant(int16_t{4}), "EU Sonstige Leistungen"},
       {Variant(int16_t{3}), "§ 13a/13b UStG"},
       {Variant(int16_t{5}), "§ 13b UStG Sonstige Leistung (EU)"},
       {Variant(int16_t{6}), "Umsatzsteuer EU (KEA/MOSS)"},
       {Variant(int16_t{7}), "Umsatzsteuer Innerg. Fernv. DE>EU"},
       {Variant(int16_t{8}), "Umsatzsteuer Innerg.sonst.Leist.DE>EU"},
       {Variant(int16_t{9}), "Umsatzsteuer Innerg.elektr.Dienstl.DE>EU"}});
}

// A rate-table object that opens on the rate `id` (-1: on no rate, ready for an insert).
std::shared_ptr<OISteuerSatzClass> rateTableObject(int32_t id) {
  auto rate = std::make_shared<OISteuerSatzClass>();
  rate->weModus = kRateTableMode;
  rate->wlID = id;
  return rate;
}

}  // namespace

OISteuerSatzClass::OISteuerSatzClass()
    : DataObject(dataobjects::traitsOf("OISteuerSatzClass", dataobjects::Generation::Newer)
                     .withAssembly(dataobjects::Assembly::Grouped)
                     .withColBound(20)
                     .withLabels("pvProperty", "pvProperty - Let")),
      mvntKzEU(euMarkerList()) {}

void OISteuerSatzClass::passRateTo(OISteuerSatzClass& rate) const {
  auto pass = [&](auto... fields) { ((rate.*fields = this->*fields), ...); };
  pass(&S::plStSchlID, &S::pdtGueltigVon, &S::pcProzent, &S::plKto_faellig, &S::plKto_nicht_faellig,
       &S::plSkonto_Kto, &S::plErwerb_Kto, &S::pbyKz_EU, &S::pcAnteil_privat, &S::plKto_auf,
       &S::pbVorsteuerBuchungskonto, &S::pdFolgeperAbzug_Kto, &S::pdFolgeperFaellig_Kto);
}

void OISteuerSatzClass::gNew() {
  if (rateTableMode()) return DataObject::gNew();
  guarded("gNew", [&] { newInKeyJoin(); });
}

void OISteuerSatzClass::gEdit() {
  if (rateTableMode()) return DataObject::gEdit();
  guarded("gEdit", [&] { editInKeyJoin(); });
}

// No transaction of its own: a caller that wants key and rate together brackets the call.
void OISteuerSatzClass::newInKeyJoin() {
  if (plStSchlID == 0) {
    plStSchlID =
        dataobjects::withAuxiliary(std::make_shared<OIStSchlClass>(), [&](OIStSchlClass& key) {
          key.weModus = eStSchlModus_DEFAULT;
          key.wlID = -1;
          key.openSet(true);
          key.plKr_ID = plKr_ID;
          key.plNr = plNr;
          key.pbySteuerart(pbyArt);
          key.psBezeichnung = psBezeichnung_StSchl;
          key.pdtDatum = pdtDatum;
          key.plMitarbeiter = plMitarbeiter;
          key.gNew();
          const int32_t id = key.plID();
          key.gCloseSet();
          return id;
        });
  }
  // The description and the end of validity are not passed on: the new rate has neither.
  plID(dataobjects::withAuxiliary(rateTableObject(-1), [&](OISteuerSatzClass& rate) {
    rate.openSet(true);
    passRateTo(rate);
    rate.gNew();
    const int32_t id = rate.plID();
    rate.gCloseSet();
    return id;
  }));
}

// A row without a rate is refused: the rate object opened on id 0 would select every rate and
// the update would land on whichever came first.
void OISteuerSatzClass::editInKeyJoin() {
  const int32_t id = plID();
  auto refuse = [&] {
    dataobjects::raiseOwn(traits().program, dataobjects::errnum::NotAvailable,
                          "Kein Steuersatz in dieser Zeile [gEdit]");
  };
  if (id == 0) refuse();
  // The rate object reads the stored rate, whose description it writes back unchanged.
  dataobjects::withAuxiliary(rateTableObject(id), [&](OISteuerSatzClass& rate) {
    rate.openSet(true);
    if (rate.pbNoRecord()) refuse();  // deleted since this row was read
    passRateTo(rate);
    rate.gEdit();
    rate.gCloseSet();
  });
}

void OISteuerSatzClass::gUebernehmen(com::Object& oQuelle) {
  guarded("gUebernehmen", [&] {
    auto from = [&](const char* name) { return com::getProperty(oQuelle, name); };
    auto take = [&](auto& target, const char* name) {
      target = com::fromVariant<std::decay_t<decltype(target)>>(from(name));
    };
    plID(com::toLong(from("plID")));
    take(plStSchlID, "plStSchlID");
    take(plKr_ID, "plKr_ID");
    take(pbyArt, "pbyArt");
    take(plNr, "plNr");
    take(psBezeichnung_StSchl, "psBezeichnung_StSchl");
    take(pdtDatum, "pdtDatum");
    take(plMitarbeiter, "plMitarbeiter");
    take(pdtGueltigVon, "pdtGueltigVon");
    take(pcProzent, "pcProzent");
    take(plKto_faellig, "plKto_faellig");
    take(plKto_nicht_faellig, "plKto_nicht_faellig");
    take(plSkonto_Kto, "plSkonto_Kto");
    take(plErwerb_Kto, "plErwerb_Kto");
    take(pbyKz_EU, "pbyKz_EU");
    take(pcAnteil_privat, "pcAnteil_privat");
    take(plKto_auf, "plKto_auf");
    take(pbVorsteuerBuchungskonto, "pbVorsteuerBuchungskonto");
    take(pdFolgeperAbzug_Kto, "pdFolgeperAbzug_Kto");
    take(pdFolgeperFaellig_Kto, "pdFolgeperFaellig_Kto");
  });
}

com::Variant OISteuerSatzClass::pvKz_EU(const com::Variant* vFlag) const {
  if (vFlag) return mvntKzEU;
  return dataobjects::textOfCode(mvntKzEU, com::Variant(pbyKz_EU)).value_or(com::Variant());
}

}  // namespace taxkeydata
