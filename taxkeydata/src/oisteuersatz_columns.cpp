// The column tables of OISteuerSatzClass, one per layout, and the composition of its statement
// per layout and selectors. Both tables hold the same entries in the order of the key-join
// layout; in the rate-table layout the key's columns are names without a row column, which
// leaves the rate table's columns in their order.
#include "com/convert.h"
#include "conversion/conversion.h"
#include "dataobjects/values.h"
#include "taxkeydata/oisteuersatzclass.h"

namespace taxkeydata {

namespace {

using com::Variant;
using dataobjects::Column;
using dataobjects::column;
using dataobjects::named;
using S = OISteuerSatzClass;

// The percentage by name is text in the standard number format, unlike the typed property.
Variant formattedPercent(S& s) {
  Variant value(s.pcProzent);
  return Variant(bs::BS_gsTPFormat(value, s.traits().program));
}

Variant taxTypeShort(S& s) {
  if (s.pbyArt == 1) return Variant("USt");
  if (s.pbyArt == 2) return Variant("VSt");
  return Variant();
}

dataobjects::ColumnTable tableOf(bool keyJoin) {
  // A column of the tax key: a row column of the key-join layout only.
  auto key = [keyJoin](std::string select, auto field) {
    return keyJoin ? column(std::move(select), field) : named(field);
  };
  // An account or amount of the rate: read and written by its own name, no marker.
  auto rate = [](std::string select, auto field, std::string name) {
    return column(std::move(select), field).names({name});
  };
  dataobjects::ColumnTable t;
  t.writesRow = !keyJoin;  // the key-join layout writes through rate-table objects
  t.keys = std::vector<std::string>{"Nr", "Prozent", "Bezeichnung", "GueltigVon", "Steuerart"};
  t.properties = std::vector<std::string>{"plNr", "pcProzent", "psBezeichnung_StSchl",
                                          "pdtGueltigVon", "pbyArt"};
  t.columns.push_back(
      column("Steuersatz.Stsatz_ID as plID, ").markers({"plID", "ID"}, "Steuersatz.Stsatz_ID"));
  t.columns.push_back(column("Steuersatz.Stschl_ID as plStSchlID, ", &S::plStSchlID)
                          .reads({})
                          .writes({})
                          .markers({"plStSchlID"}, "Steuersatz.Stschl_ID"));
  if (keyJoin)
    // A key without rates has no Steuersatz.Stschl_ID: the key's own id stands in.
    t.columns.push_back(
        column("tSteuerschluessel.Stschl_ID, ").readsRowAs([](S& s, const Variant& cell) {
          if (s.plStSchlID == 0 && dataobjects::numberOf(cell) > 0)
            s.plStSchlID = dataobjects::longOf(cell);
        }));
  for (Column& c : std::vector<Column>{
           key("tSteuerschluessel.Kr_ID as plKr_Id, ", &S::plKr_ID),
           key("tSteuerschluessel.Stschl_Art as pbyArt, ", &S::pbyArt)
               .names({"pbyArt"})
               .markers({"pbyArt", "Steuerart"}, "tSteuerschluessel.Stschl_Art"),
           key("tSteuerschluessel.Stschl_Nr as plNr, ", &S::plNr)
               .names({"plNr", "Nr"})
               .writes({"plNr"})
               .marker("tSteuerschluessel.Stschl_Nr"),
           key("tSteuerschluessel.Stschl_Bezeichnung as psBezeichnung_Stschl, ",
               &S::psBezeichnung_StSchl)
               .names({"psBezeichnung_StSchl", "Bezeichnung"})
               .writes({})
               .marker("tSteuerschluessel.Stschl_Bezeichnung"),
           key("tSteuerschluessel.Stschl_Datum as pdtDatum, ", &S::pdtDatum),
           key("tSteuerschluessel.Stschl_Mitarbeiter as plMitarbeiter, ", &S::plMitarbeiter),
           column("Steuersatz.Stsatz_Bezeichnung as psBezeichnung_StSatz, ",
                  &S::psBezeichnung_StSatz)
               .names({"psBezeichnung_StSatz"})
               .writesRowAs([](S& s) {
                 return s.psBezeichnung_StSatz.empty() ? Variant::null()
                                                       : Variant(s.psBezeichnung_StSatz);
               }),
           column("Steuersatz.Stsatz_GueltigVon as pdtGueltigVon, ", &S::pdtGueltigVon)
               .names({"pdtGueltigVon", "GueltigVon"})
               .writes({"pdtGueltigVon"})
               .marker("Steuersatz.Stsatz_GueltigVon"),
           // Never written: the database keeps the end of validity, whatever the property holds.
           column(keyJoin ? "Steuersatz.Stsatz_GueltigBis as pdtGueltigBis,"
                          : "Steuersatz.Stsatz_GueltigBis as pdtGueltigBis, ",
                  &S::pdtGueltigBis)
               .names({"pdtGueltigBis"})
               .writesRowAs([](S&) { return Variant(); }),
           column("Steuersatz.Stsatz_Prozent as pcProzent, ", &S::pcProzent)
               .names({"pcProzent", "Prozent"})
               .writes({"pcProzent"})
               .marker("Steuersatz.Stsatz_Prozent")
               .readsAs(formattedPercent),
           rate("Steuersatz.Stsatz_Kto_faellig as plKto_faellig, ", &S::plKto_faellig,
                "plKto_faellig"),
           rate("Steuersatz.Stsatz_Kto_nicht_faellig as plKto_nicht_faellig, ",
                &S::plKto_nicht_faellig, "plKto_nicht_faellig"),
           rate("Steuersatz.Stsatz_Skonto_Kto as plSkonto_Kto, ", &S::plSkonto_Kto, "plSkonto_Kto"),
           rate("Steuersatz.Stsatz_Erwerb_Kto as plErwerb_Kto, ", &S::plErwerb_Kto, "plErwerb_Kto"),
           rate("Steuersatz.Stsatz_Kz_EU as pbyKz_EU, ", &S::pbyKz_EU, "pbyKz_EU"),
           rate("Steuersatz.Stsatz_Anteil_privat as pcAnteil_privat, ", &S::pcAnteil_privat,
                "pcAnteil_privat"),
           rate("Steuersatz.Stsatz_Kto_auf as plKto_auf, ", &S::plKto_auf, "plKto_auf"),
           // By name with a small "b", unlike the typed property.
           rate("Steuersatz.diVorsteuerBuchungskonto as pbVorsteuerBuchungskonto, ",
                &S::pbVorsteuerBuchungskonto, "pbVorsteuerbuchungskonto"),
           rate("Steuersatz.dlKtoVStFolgepabz as pdFolgeperAbzug_Kto, ", &S::pdFolgeperAbzug_Kto,
                "pdFolgeperAbzug_Kto"),
           rate("Steuersatz.dlKtoUStFolgepfaellig as pdFolgeperFaellig_Kto",
                &S::pdFolgeperFaellig_Kto, "pdFolgeperFaellig_Kto"),
           // Names of no row column: the short tax type, and the selectors writable by name (the
           // MOSS country only stored: by name it looks no rate up).
           named().reads({"Steuerart"}).readsAs(taxTypeShort),
           named(&S::wlKr_ID).writes({"wlKr_ID"}),
           named(&S::wlSS_ID).writes({"wlSS_ID"}),
           named(&S::wdtStichtag).writes({"wdtStichtag"}),
           named(&S::wbyArt).writes({"wbyArt"}),
           named(&S::wlNr).writes({"wlNr"}),
           named(&S::wlEuMossKeaLandId).writes({"wlEuMossKeaLandId"}),
       })
    t.columns.push_back(std::move(c));
  return t;
}

}  // namespace

void OISteuerSatzClass::initSQL() {
  msSelect = selectList();
  if (rateTableMode()) {
    wlEuMossKeaLandId = 0;
    msFrom = "Steuersatz";
    if (wlID != 0)
      msWhere = "Steuersatz.Stsatz_ID = " + std::to_string(wlID);
    else if (wlSS_ID != 0)
      msWhere = "Steuersatz.Stschl_ID = " + std::to_string(wlSS_ID);
    return;
  }
  msFrom =
      "tSteuerschluessel LEFT JOIN Steuersatz ON tSteuerschluessel.Stschl_ID = "
      "Steuersatz.Stschl_ID ";
  if (wlSS_ID != 0) {
    msWhere = "Steuersatz.Stschl_ID = " + std::to_string(wlSS_ID);
    msDefaultOrder = "Steuersatz.StSatz_GueltigVon DESC";  // the rate in force first
  } else if (wlKr_ID != 0) {
    msWhere = "tSteuerschluessel.Kr_ID = " + std::to_string(wlKr_ID);
    if (wlNr != 0)
      msWhere += " AND tSteuerschluessel.Stschl_Art=" + std::to_string(wbyArt) +
                 " AND tSteuerschluessel.Stschl_Nr = " + std::to_string(wlNr);
    msDefaultOrder =
        "tSteuerschluessel.Stschl_Art, tSteuerschluessel.Stschl_Nr, Steuersatz.StSatz_GueltigVon "
        "DESC";
  }
  if (wdtStichtag.days != 0) {
    if (!msWhere.empty()) msWhere += " AND ";
    msWhere += "Steuersatz.StSatz_GueltigVon <= " +
               com::toString(gvntConvertDate(wdtStichtag.days, false));
  }
}

const dataobjects::ColumnTable* OISteuerSatzClass::columnTable() const {
  static const dataobjects::ColumnTable rateTable = tableOf(false), keyJoin = tableOf(true);
  return rateTableMode() ? &rateTable : &keyJoin;
}

// In the key-join layout step 20 is the fallback of plStSchlID to the key's own id.
std::string OISteuerSatzClass::rowReadLabel() const {
  return "mUpdateProperties Zeile: " + std::to_string(10 * mlReadColumn);
}

}  // namespace taxkeydata
