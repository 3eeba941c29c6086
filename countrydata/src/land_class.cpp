#include "land_class.h"

#include "com/convert.h"
#include "dataobjects/nametables.h"
#include "dataobjects/values.h"
#include "land_details.h"

namespace countrydata {

namespace {

const dataobjects::ClassTraits& classTraits() {
  static const dataobjects::ClassTraits traits = [] {
    dataobjects::ClassTraits t;
    t.className = "OILandClass";
    t.program = dataobjects::thisProgramFile();
    t.generation = dataobjects::Generation::Newer;
    t.statementInOpenError = true;
    t.assembly = dataobjects::Assembly::Grouped;
    t.propertyGetLabel = "pvProperty - Get";
    t.propertyLetLabel = "pvProperty - Let";
    return t;
  }();
  return traits;
}

constexpr const char* kSelect =
    "DISTINCT Land.La_Id AS plID, Land.La_Kurz AS psKurzzugriff, Land.La_Name AS psBezeichnung, "
    "Land.La_KZ as pbyKZ, Land.La_WaehrungBez as psWaehrungsBez, Land.La_WaehrungKz as "
    "psWaehrungsKuerzel, "
    "Land.La_EUR_Kurs as pfEuroKurs, Land.dcLandtyp as pcLandtyp, Land.dcKFZ as psKurzbezeichnung, "
    "Land.dcISO2 as pcISO2, Land.dlLaendernummer as plLaendernummer, Land.dcKurzbez as pcKurzbez";

}  // namespace

OILandClass::OILandClass() : DataObject(classTraits()) {}

void OILandClass::initSQL() {
  msSelect = kSelect;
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

void OILandClass::readRow() {
  using dataobjects::textOf;
  msBezeichnung = textOf(column(2));
  mbyKZ = dataobjects::byteOf(column(3));
  msWaehrungsBez = textOf(column(4));
  msWaehrungsKuerzel = textOf(column(5));
  // The rate goes through its text, read under the regional number settings.
  const std::string rate = textOf(column(6));
  mfEuroKurs = rate.empty() ? 0.0f : com::toSingle(com::Variant(rate));
  mcLandtyp = textOf(column(7));
  msKurzbezeichnung = textOf(column(8));
  msISO2 = textOf(column(9));
  mlLaendernummer = dataobjects::longOf(column(10));
  msKurzbez = textOf(column(11));
}

std::optional<std::string> OILandClass::columnFor(const std::string& name) {
  static const dataobjects::MarkerTable columns = {
      {{"plID", "ID"}, "Land.La_Id"},
      {{"psKurzzugriff"}, "Land.La_Kurz"},
      {{"psKurzbezeichnung", "Kurzbezeichnung"}, "Land.dcKFZ"},
      {{"psBezeichnung", "Bezeichnung"}, "Land.La_Name"},
      {{"pbyKZ", "Länderkennzeichen"}, "Land.La_KZ"},
      {{"psWaehrungsBez", "Währungsbezeichnung"}, "Land.La_WaehrungBez"},
      {{"psWaehrungsKuerzel", "Währungkürzel"}, "Land.La_WaehrungKz"},
      {{"pfEuroKurs", "Umrechnungskurs zum Euro"}, "Land.La_EUR_Kurs"},
      {{"plLaendergruppe", "Laendergruppe"}, "Land.dlLaendergruppe"},
      {{"pcLandtyp", "Landtyp"}, "Land.dcLandtyp"},
      {{"pcISO2", "ISO2"}, "Land.dcISO2"},
      {{"plLaendernummer", "Ländernummer"}, "Land.dlLaendernummer"},
      {{"pcKurzbez", "Kurzbez"}, "Land.dcKurzbez"},
  };
  return dataobjects::columnNamed(columns, name);
}

std::optional<com::Variant> OILandClass::readByName(const std::string& name) {
  using L = OILandClass;
  using com::Variant;
  static const dataobjects::ReadTable<L> reads = {
      {{"psKurzbezeichnung", "Kurzbezeichnung"}, dataobjects::reads(&L::msKurzbezeichnung)},
      {{"psBezeichnung", "Bezeichnung"}, dataobjects::reads(&L::msBezeichnung)},
      {{"pbyKZ", "Länderkennzeichen"}, dataobjects::reads(&L::mbyKZ)},
      {{"psWaehrungsBez", "Währungsbezeichnung"}, dataobjects::reads(&L::msWaehrungsBez)},
      {{"psWaehrungsKuerzel", "Währungkürzel"}, dataobjects::reads(&L::msWaehrungsKuerzel)},
      {{"pfEuroKurs", "Umrechnungskurs zum Euro"}, dataobjects::reads(&L::mfEuroKurs)},
      {{"plLaendergruppe", "Laendergruppe"}, [](L& c) { return Variant(c.plLaendergruppe()); }},
      {{"pcLandtyp", "Landtyp"}, dataobjects::reads(&L::mcLandtyp)},
      {{"pcISO2", "ISO2"}, dataobjects::reads(&L::msISO2)},
      {{"plLaendernummer", "Ländernummer"}, dataobjects::reads(&L::mlLaendernummer)},
      {{"pcKurzbez", "Kurzbez"}, dataobjects::reads(&L::msKurzbez)},
  };
  return dataobjects::readNamed(reads, *this, name);
}

bool OILandClass::writeByName(const std::string& name, const com::Variant& value) {
  using L = OILandClass;
  static const dataobjects::WriteTable<L> writes = {
      {{"psKurzbezeichnung", "Kurzbezeichnung"}, dataobjects::writes(&L::msKurzbezeichnung)},
      {{"psBezeichnung", "Bezeichnung"}, dataobjects::writes(&L::msBezeichnung)},
      {{"pbyKZ", "Länderkennzeichen"}, dataobjects::writes(&L::mbyKZ)},
      {{"psWaehrungsBez", "Währungsbezeichnung"}, dataobjects::writes(&L::msWaehrungsBez)},
      {{"psWaehrungsKuerzel", "Währungkürzel"}, dataobjects::writes(&L::msWaehrungsKuerzel)},
      {{"pfEuroKurs", "Umrechnungskurs zum Euro"}, dataobjects::writes(&L::mfEuroKurs)},
      // The group belongs to the details: the value is converted, then discarded.
      {{"plLaendergruppe", "Laendergruppe"},
       [](L&, const com::Variant& v) { (void)com::toLong(v); }},
      {{"pcLandtyp", "Landtyp"}, dataobjects::writes(&L::mcLandtyp)},
      {{"pcISO2", "ISO2"}, dataobjects::writes(&L::msISO2)},
      {{"plLaendernummer", "Ländernummer"}, dataobjects::writes(&L::mlLaendernummer)},
      {{"pcKurzbez", "Kurzbez"}, dataobjects::writes(&L::msKurzbez)},
      {{"wdtGueltig"}, [](L& c, const com::Variant& v) { c.mdtGueltig = com::toDate(v); }},
  };
  return dataobjects::writeNamed(writes, *this, name, value);
}

void OILandClass::listKeys(std::vector<com::Variant>& list) {
  // This class's key list has no "ID" entry.
  list = {com::Variant("Kurzbezeichnung"),   com::Variant("Bezeichnung"),
          com::Variant("Länderkennzeichen"), com::Variant("Währungsbezeichnung"),
          com::Variant("Währungkürzel"),     com::Variant("Umrechnungskurs zum Euro"),
          com::Variant("Laendergruppe"),     com::Variant("Landtyp")};
}

void OILandClass::listProperties(std::vector<com::Variant>& list) {
  for (const char* name :
       {"psKurzbezeichnung", "psBezeichnung", "pbyKZ", "psWaehrungsBez", "psWaehrungsKuerzel",
        "pfEuroKurs", "plLaendergruppe", "pcLandtyp", "pcISO2", "plLaendernummer", "pcKurzbez"})
    list.emplace_back(name);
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
    auto details = std::make_shared<OILandDetails>();
    // Before the first open there is no row and so no country.
    details->wlLandId = mvntRows.isArray() ? DataObject::plID() : 0;
    details->wdtGueltig = mdtDetailsKeyDate;
    bool read = true;
    details->gOpenSet(read);
    mlDetailsGroup = details->plLaendergruppe;
    mdtDetailsValidFrom = details->pdtGueltigAb;
    details->gCloseSet();
  });
}

}  // namespace countrydata
