// OILandClass: its traits, its column table, its statement by mode and its date-dependent reads
// (through a short-lived OILandDetails).
#include "land_class.h"

#include "com/convert.h"
#include "dataobjects/values.h"
#include "land_details.h"

namespace countrydata {

OILandClass::OILandClass()
    : Published(dataobjects::traitsOf("OILandClass", dataobjects::Generation::Newer)
                    .withAssembly(dataobjects::Assembly::Grouped)
                    .withLabels("pvProperty - Get", "pvProperty - Let")) {}

const dataobjects::ColumnTable* OILandClass::columnTable() const {
  using dataobjects::column;
  using dataobjects::named;
  using L = OILandClass;
  static const dataobjects::ColumnTable table{
      .columns =
          {
              column("Land.La_Id AS plID, ").markers({"plID", "ID"}, "Land.La_Id"),
              column("Land.La_Kurz AS psKurzzugriff, ").markers({"psKurzzugriff"}, "Land.La_Kurz"),
              column("Land.La_Name AS psBezeichnung, ", &L::msBezeichnung)
                  .names({"psBezeichnung", "Bezeichnung"})
                  .marker("Land.La_Name"),
              column("Land.La_KZ as pbyKZ, ", &L::mbyKZ)
                  .names({"pbyKZ", "Länderkennzeichen"})
                  .marker("Land.La_KZ"),
              column("Land.La_WaehrungBez as psWaehrungsBez, ", &L::msWaehrungsBez)
                  .names({"psWaehrungsBez", "Währungsbezeichnung"})
                  .marker("Land.La_WaehrungBez"),
              column("Land.La_WaehrungKz as psWaehrungsKuerzel, ", &L::msWaehrungsKuerzel)
                  .names({"psWaehrungsKuerzel", "Währungkürzel"})
                  .marker("Land.La_WaehrungKz"),
              column("Land.La_EUR_Kurs as pfEuroKurs, ", &L::mfEuroKurs)
                  .names({"pfEuroKurs", "Umrechnungskurs zum Euro"})
                  .marker("Land.La_EUR_Kurs"),
              column("Land.dcLandtyp as pcLandtyp, ", &L::mcLandtyp)
                  .names({"pcLandtyp", "Landtyp"})
                  .marker("Land.dcLandtyp"),
              column("Land.dcKFZ as psKurzbezeichnung, ", &L::msKurzbezeichnung)
                  .names({"psKurzbezeichnung", "Kurzbezeichnung"})
                  .marker("Land.dcKFZ"),
              column("Land.dcISO2 as pcISO2, ", &L::msISO2)
                  .names({"pcISO2", "ISO2"})
                  .marker("Land.dcISO2"),
              column("Land.dlLaendernummer as plLaendernummer, ", &L::mlLaendernummer)
                  .names({"plLaendernummer", "Ländernummer"})
                  .marker("Land.dlLaendernummer"),
              column("Land.dcKurzbez as pcKurzbez", &L::msKurzbez)
                  .names({"pcKurzbez", "Kurzbez"})
                  .marker("Land.dcKurzbez"),
              // The group belongs to the details: read from them; written, it is converted, then
              // discarded.
              named()
                  .names({"plLaendergruppe", "Laendergruppe"})
                  .readsAs([](L& c) { return c.plLaendergruppe(); })
                  .writesAs([](L&, const com::Variant& v) { (void)com::toLong(v); })
                  .marker("Land.dlLaendergruppe"),
              named(&L::mdtGueltig)
                  .writes({"wdtGueltig"})
                  .writesAs([](L& c, const com::Variant& v) { c.mdtGueltig = com::toDate(v); }),
          },
      // Both lists follow the order of the class's name table, not its columns; the key list
      // has no "ID" entry.
      .keys = std::vector<std::string>{"Kurzbezeichnung", "Bezeichnung", "Länderkennzeichen",
                                       "Währungsbezeichnung", "Währungkürzel",
                                       "Umrechnungskurs zum Euro", "Laendergruppe", "Landtyp"},
      .properties =
          std::vector<std::string>{"psKurzbezeichnung", "psBezeichnung", "pbyKZ", "psWaehrungsBez",
                                   "psWaehrungsKuerzel", "pfEuroKurs", "plLaendergruppe",
                                   "pcLandtyp", "pcISO2", "plLaendernummer", "pcKurzbez"},
      .keysWithoutID = true};
  return &table;
}

void OILandClass::initSQL() {
  msSelect = "DISTINCT " + selectList();
  msFrom = "Land";
  msDefaultOrder = "Land.La_Name";
  if (mlId != 0) {
    // One country by id: mode, short access code and key date are not consulted.
    msWhere = "Land.La_Id = " + std::to_string(mlId);
    return;
  }
  // Without a key date there are no details to compare: the mode falls back to the tax
  // countries, and stays so for the caller.
  if (meLandModus == eLaendergruppeGroesserNull && mdtGueltig == 0) meLandModus = eSteuer;
  const std::string w = DataObject::gsLikeOperator(0);
  std::string filter;
  switch (meLandModus) {
    case eDefault:
      filter = "Land.dcLandtyp Like '" + w + "P" + w + "'";
      break;
    case eSteuer:
      filter = "Land.dcLandtyp Like '" + w + "S" + w + "'";
      break;
    case eLaendergruppeGroesserNull:
      msFrom = "Land INNER JOIN tLandDetails ON Land.La_Id = tLandDetails.flLand";
      filter = "Land.dcLandtyp Like '" + w + "S" + w +
               "' AND tLandDetails.dlLaendergruppe > 0 AND ddGueltigAb <= " +
               com::toString(DataObject::gvntConvertDate(mdtGueltig, false));
      break;
    default:
      break;
  }
  if (!msKurzzugriff.empty()) {
    const std::string code = "Land.La_Kurz = " + dataobjects::sqlText(msKurzzugriff);
    filter = filter.empty() ? code : code + " AND " + filter;
  }
  msWhere = filter;
}

// ---- date-dependent reads ----

int32_t OILandClass::plLaendergruppe() { return plLaendergruppeZ(nullptr); }

int32_t OILandClass::plLaendergruppeZ(com::Variant* vntGueltig) {
  return guarded("plLaendergruppeZ - Get", [&] {
    mdtDetailsKeyDate = vntGueltig && !vntGueltig->isMissing() ? com::toDate(*vntGueltig) : 0;
    mReadDetails();
    return mlDetailsGroup;
  });
}

double OILandClass::pdtGueltigAbZ(double& vntGueltig) {
  return guarded("pdtGueltigAbZ - Get", [&] {
    mdtDetailsKeyDate = vntGueltig;
    mReadDetails();
    return mdtDetailsValidFrom;
  });
}

void OILandClass::mReadDetails() {
  guarded("mReadDetails - Get", [&] {
    dataobjects::withAuxiliary(std::make_shared<OILandDetails>(), [&](OILandDetails& details) {
      // Before the first open there is no row and so no country.
      details.wlLandId = mvntRows.isArray() ? DataObject::plID() : 0;
      details.wdtGueltig = mdtDetailsKeyDate;
      details.openSet(true);
      mlDetailsGroup = details.plLaendergruppe;
      mdtDetailsValidFrom = details.pdtGueltigAb;
      details.gCloseSet();
    });
  });
}

}  // namespace countrydata
