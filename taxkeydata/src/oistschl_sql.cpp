// The statements of OIStSchlClass: the four modes and the default-mode selectors.
#include "dataobjects/values.h"
#include "taxkeydata/oistschlclass.h"

namespace taxkeydata {

namespace {

using dataobjects::strOf;

const std::string kMappedJoin =
    "tSteuerschluessel INNER JOIN (tSteuerschluesselForeign INNER JOIN tSteuerschluesselRelation ";
const std::string kUnmappedJoin =
    "tSteuerschluessel LEFT JOIN (tSteuerschluesselForeign RIGHT JOIN tSteuerschluesselRelation ";
const std::string kOnForeign =
    " ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID)";
const std::string kOnTalvex =
    " ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID";
const std::string kTypeAndNumber = "tSteuerschluessel.Stschl_Art, tSteuerschluessel.Stschl_Nr";
const std::string kMapped = " AND tsteuerschluesselrelation.Rel_ID Is Not Null";

}  // namespace

void OIStSchlClass::initSQL() {
  // Without a chart of accounts the second system knows no unmapped keys: list by default.
  if (weSystem == 2 && wsKontenrahmen.empty() &&
      (weModus == eStSchlModus_NORELATION || weModus == eStSchlModus_LISTE))
    weModus = eStSchlModus_DEFAULT;

  const std::string chart = wsKontenrahmen.empty() ? " (tSteuerschluesselForeign.StSchF_KR = '' OR "
                                                     "tSteuerschluesselForeign.StSchF_KR IS NULL)"
                                                   : " tSteuerschluesselForeign.StSchF_KR = " +
                                                         dataobjects::sqlText(wsKontenrahmen);
  const std::string relation =
      chart + " AND tSteuerschluesselForeign.StSchF_System = " + std::to_string(weSystem) +
      " AND tSteuerschluessel.Kr_Id =" + strOf(wlKr_ID);
  const std::string mappedSource = kMappedJoin + kOnForeign + " " + kOnTalvex;
  auto mappedKeys = [&](const std::string& joinEnd) {
    return "(SELECT tsteuerschluesselrelation.Rel_TalvexID FROM " + kMappedJoin + joinEnd +
           kOnForeign + " " + kOnTalvex + " WHERE " + relation + ")";
  };

  switch (weModus) {
    case eStSchlModus_RELATION:
      msSelect = "DISTINCT " + selectList();
      msFrom = mappedSource;
      msWhere = relation + kMapped;
      msDefaultOrder = kTypeAndNumber;
      break;
    case eStSchlModus_NORELATION:
      msSelect = "DISTINCT " + selectList();
      msFrom = kUnmappedJoin + kOnForeign + " " + kOnTalvex;
      msWhere = "tSteuerschluessel.Kr_Id = " + strOf(wlKr_ID) +
                " AND tSteuerschluessel.StSchl_Id Not In " + mappedKeys("");
      msDefaultOrder = kTypeAndNumber;
      break;
    case eStSchlModus_LISTE:
      // The mapped keys, then (the table of this mode) the unmapped ones.
      msSelect = "DISTINCT " + columnsFor(eStSchlModus_RELATION).select() + " " + " FROM " +
                 mappedSource + " WHERE " + relation + kMapped + " UNION SELECT DISTINCT " +
                 selectList();
      msFrom = kUnmappedJoin + kOnForeign + kOnTalvex;
      msWhere = "tSteuerschluessel.Kr_Id=" + strOf(wlKr_ID) +
                " AND tSteuerschluessel.StSchl_Id Not In " + mappedKeys(" ");
      msDefaultOrder = "pbySteuerart, plNr";
      break;
    default:
      msSelect = selectList();
      msFrom = "tSteuerschluessel";
      if (wlID != 0) {
        msWhere = "tSteuerschluessel.StSchl_Id = " + strOf(wlID);
      } else if (wbySteuerart > 0) {
        msWhere = "tSteuerschluessel.Kr_ID = " + strOf(wlKr_ID) +
                  " AND tSteuerschluessel.Stschl_Art = " + strOf(wbySteuerart);
        msDefaultOrder = "tSteuerschluessel.Stschl_Nr";
      } else if (wlKr_ID != 0) {
        msWhere = "tSteuerschluessel.Kr_ID = " + strOf(wlKr_ID);
        msDefaultOrder = kTypeAndNumber;
      }
      break;
  }
}

}  // namespace taxkeydata
