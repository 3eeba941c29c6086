// The OSS and MOSS lookups of OILandClass. None of them touches the object's own record set or
// cursor: each composes one statement, runs it through a record set of its own and returns plain
// values. MOSS standard rates come from the country details, OSS rates from
// REt_MossSteuersaetze; a row counts on a key day when its valid-from day is the country's latest
// on or before that day.
//
// Country codes go into the statements as text literals, trimmed and with every single quote
// doubled, so that nothing in a code can change a statement.
#include "com/convert.h"
#include "dataobjects/lookup_recordset.h"
#include "dataobjects/values.h"
#include "land_class.h"

namespace countrydata {

using dataobjects::LookupRecordset;
using dataobjects::OnLookupError;
using dataobjects::runLookup;

namespace {

// The code without leading and trailing blanks.
std::string trimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The date and the percentage as the regional settings write them (trace lines, CAST text).
std::string regionalText(double date) { return com::toString(com::Variant::date(date)); }
std::string regionalText(com::Currency amount) { return com::toString(com::Variant(amount)); }

// The percentage as a T-SQL number: a point as decimal separator, no grouping (7.5, 19).
std::string sqlNumber(com::Currency amount) {
  std::string text = com::str(com::Variant(amount));
  return text.front() == ' ' ? text.substr(1) : text;
}

// One element per row, each the fields joined by "|", from the current row on; the record set
// walks on while it reports a row.
com::Variant joinedRows(LookupRecordset& rs, int32_t rows,
                        std::initializer_list<const char*> fields) {
  com::Array list({com::Bound{0, rows}});
  int32_t i = 0;
  do {
    std::string entry;
    bool first = true;
    for (const char* field : fields) {
      if (!first) entry += "|";
      entry += rs.text(field);
      first = false;
    }
    list.at({i++}) = com::Variant(std::move(entry));
  } while (rs.next());
  return com::Variant(std::move(list));
}

// The statement of the two OSS id lookups for a country condition (" WHERE ...").
std::string ossRateIdStatement(const std::string& country, double validOn,
                               com::Currency percentage) {
  return "SELECT REt_MossSteuersaetze_Id FROM REt_MossSteuersaetze S1 "
         " INNER JOIN dbo.Land L1 ON L1.La_Id = S1.La_Id " +
         country +
         "   AND s1.GueltigAb = (SELECT MAX(GueltigAb) FROM dbo.REt_MossSteuersaetze "
         "                        WHERE GueltigAb <= CAST('" +
         regionalText(validOn) +
         "' AS DATETIME)"
         "                          AND La_Id = L1.La_Id) "
         "   AND s1.Steuersatz = " +
         sqlNumber(percentage);
}

}  // namespace

void OILandClass::traceLookup(const std::string& text) {
  if (!moTrace || !(mlTraceFlags & rowsetcore::kTraceDataObjects)) return;
  int32_t level = rowsetcore::kTraceDataObjects;
  std::string source = traits().className;
  std::string line = text;
  moTrace->gTrace(level, source, line);
}

std::string OILandClass::keyDateLiteral(double day) const {
  // The zero date gives Null, which no statement text can hold: the conversion refuses it.
  return com::toString(DataObject::gvntConvertDate(day, false));
}

template <class Body>
decltype(auto) OILandClass::lookup(std::string_view operation, OnLookupError onError, Body&& body) {
  return runLookup(traits().program, traits().className, operation, onError,
                   std::forward<Body>(body));
}

com::Variant OILandClass::pvMossLaender(double& dtStichtag) {
  return lookup("pvMossLaender", OnLookupError::LeaveToRelease, [&](LookupRecordset& rs) {
    rs.open(LookupRecordset::CommandContext::Ask);
    const int32_t rows = rs.execute(
        "SELECT d1.flLand as ID, l1.La_Name as Bez, d1.dwStandardsteuersatz as Proz, "
        "l1.dcISO2 as ISO2"
        " FROM Land AS l1 INNER JOIN tLandDetails AS d1 ON l1.La_Id = d1.flLand "
        " WHERE (d1.ddGueltigAb ="
        " (SELECT MAX(ddGueltigAb) "
        " FROM tLandDetails AS d2 "
        " WHERE (d1.flLand = flLand) AND (ddGueltigAb <= " +
        keyDateLiteral(dtStichtag) +
        "))) AND (d1.dwStandardsteuersatz > 0) "
        " ORDER BY l1.La_Name");
    if (rows <= 0) return com::Variant(com::Array());
    com::Variant list = joinedRows(rs, rows, {"ID", "Bez", "Proz", "ISO2"});
    rs.end();
    return list;
  });
}

com::Variant OILandClass::pvOSSLaender(double& dtStichtag) {
  return lookup("pvOSSLaender", OnLookupError::EndAndClose, [&](LookupRecordset& rs) {
    rs.open(LookupRecordset::CommandContext::Ask);
    const int32_t rows = rs.execute(
        "SELECT d1.REt_MossSteuersaetze_Id AS ID, d1.LA_Id as LAND_ID, l1.La_Name as Bez, "
        "d1.Steuersatz as Proz, l1.dcISO2 as ISO2"
        " FROM Land AS l1 INNER JOIN REt_MossSteuersaetze AS d1 ON l1.La_Id = d1.LA_Id "
        " WHERE (d1.GueltigAb ="
        " (SELECT MAX(GueltigAb) "
        " FROM REt_MossSteuersaetze AS d2 "
        " WHERE (d1.LA_Id = LA_Id) AND (GueltigAb <= " +
        keyDateLiteral(dtStichtag) +
        "))) "
        " ORDER BY l1.La_Name ASC, d1.Steuersatz DESC");
    com::Variant list = rows > 0 ? joinedRows(rs, rows, {"ID", "LAND_ID", "Bez", "Proz", "ISO2"})
                                 : com::Variant(com::Array());
    rs.end();
    rs.close();
    return list;
  });
}

com::Currency OILandClass::pcMossSteuer(int32_t& dlLaID, double& dtStichtag) {
  return lookup("pcMossSteuer", OnLookupError::LeaveToRelease, [&](LookupRecordset& rs) {
    rs.open(LookupRecordset::CommandContext::Ask);
    const int32_t rows = rs.execute(
        "SELECT d1.dwStandardsteuersatz as Proz "
        " FROM Land AS l1 INNER JOIN tLandDetails AS d1 ON l1.La_Id = d1.flLand "
        " WHERE d1.flLand =" +
        std::to_string(dlLaID) +
        " AND (d1.ddGueltigAb ="
        " (SELECT MAX(ddGueltigAb) "
        " FROM tLandDetails AS d2 "
        " WHERE (d1.flLand = flLand) AND (ddGueltigAb <= " +
        keyDateLiteral(dtStichtag) +
        "))) AND (d1.dwStandardsteuersatz > 0) "
        " ORDER BY l1.La_Name");
    // No valid row, a valid rate of 0 or two rows on the same latest day: no rate.
    com::Currency rate;
    if (rows == 1) rate = com::toCurrency(com::Variant(rs.text("Proz")));
    rs.end();
    return rate;
  });
}

int32_t OILandClass::plGetMossLandIdFromISO2(std::string& sISO2) {
  const std::string code = trimBlanks(sISO2);
  if (code.empty()) return 0;
  return lookup("plGetMossLandIdFromISO2", OnLookupError::End, [&](LookupRecordset& rs) {
    rs.open(LookupRecordset::CommandContext::Ask);
    // Any details row with a rate above 0 makes the country a MOSS country, whatever its day.
    const int32_t rows = rs.execute(
        "SELECT La_Id as plLaId FROM Land l1 WHERE dcISO2 = " + dataobjects::sqlText(code) +
        "   AND(EXISTS (SELECT dwStandardsteuersatz FROM tLandDetails "
        "                WHERE flLand = l1.La_Id and dwStandardsteuersatz > 0))");
    // A code shared by two such countries names none of them.
    const int32_t id = rows == 1 ? dataobjects::longOf(com::Variant(rs.text("PlLaId"))) : 0;
    rs.end();
    return id;
  });
}

int32_t OILandClass::plGetOssStSatzIdFromISO2StSatz(std::string& sISO2, double& dtGueltigAb,
                                                    com::Currency& cStSatz) {
  constexpr const char* kName = "plGetOssStSatzIdFromISO2StSatz";
  return lookup(kName, OnLookupError::EndAndClose, [&](LookupRecordset& rs) {
    traceLookup(std::string(kName) + ": sISO2=" + sISO2 + "; dtGueltigAb=" +
                regionalText(dtGueltigAb) + "; cStSatz=" + regionalText(cStSatz));
    const std::string code = trimBlanks(sISO2);
    if (code.empty() || dtGueltigAb == 0) return 0;
    rs.open(LookupRecordset::CommandContext::Ask);
    const int32_t rows = rs.execute(ossRateIdStatement(
        " WHERE l1.dcISO2 = " + dataobjects::sqlText(code), dtGueltigAb, cStSatz));
    const int32_t id = rows == 1 ? rs.number("REt_MossSteuersaetze_Id") : 0;
    rs.end();
    rs.close();
    traceLookup(std::string(kName) + "=" + std::to_string(id));
    return id;
  });
}

int32_t OILandClass::plGetOssStSatzIdFromLandIdStSatz(int32_t& lLandId, double& dtGueltigAb,
                                                      com::Currency& cStSatz) {
  constexpr const char* kName = "plGetOssStSatzIdFromLandIdStSatz";
  return lookup(kName, OnLookupError::EndAndClose, [&](LookupRecordset& rs) {
    traceLookup(std::string(kName) + ": lLandId=" + std::to_string(lLandId) + "; dtGueltigAb=" +
                regionalText(dtGueltigAb) + "; cStSatz=" + regionalText(cStSatz));
    if (lLandId == 0 || dtGueltigAb == 0) return 0;
    rs.open(LookupRecordset::CommandContext::Ask);
    const int32_t rows = rs.execute(
        ossRateIdStatement(" WHERE l1.La_Id = " + std::to_string(lLandId), dtGueltigAb, cStSatz));
    const int32_t id = rows == 1 ? rs.number("REt_MossSteuersaetze_Id") : 0;
    rs.end();
    rs.close();
    traceLookup(std::string(kName) + " =" + std::to_string(id));
    return id;
  });
}

}  // namespace countrydata
