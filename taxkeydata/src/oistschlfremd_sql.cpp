// The statements of OIStSchlFremdClass: one per mode, three of them unions whose select piece
// carries the first selects whole, so that the caller's filter meets the last select only.
#include "dataobjects/values.h"
#include "taxkeydata/oistschlfremdclass.h"

namespace taxkeydata {

namespace {

// Every foreign key with its mappings and their own keys; a key without mapping stays in it.
const std::string kJoined =
    "tSteuerschluessel RIGHT JOIN (tSteuerschluesselForeign LEFT JOIN tSteuerschluesselRelation "
    "ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID) "
    "ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID";
// Every foreign key with its mappings to own keys that exist: a mapping whose own key is gone
// (the suite leaves them behind) maps nothing, so that its foreign key counts as unmapped
// instead of dropping out of every select of the unions.
const std::string kUnmappedJoin =
    "tSteuerschluesselForeign LEFT JOIN tSteuerschluesselRelation "
    " ON tSteuerschluesselForeign.StSchF_Id = tsteuerschluesselrelation.Rel_ForeignID"
    " AND tsteuerschluesselrelation.Rel_TalvexID IN (SELECT tSteuerschluessel.StSchl_Id FROM "
    "tSteuerschluessel)";

const std::string kMapped = " AND tsteuerschluesselrelation.Rel_ID Is Not Null";
const std::string kUnmapped = " AND tsteuerschluesselrelation.Rel_ID Is Null";
const std::string kTypeAndNumber =
    "tSteuerschluesselForeign.StSchF_Art, tSteuerschluesselForeign.StSchF_Nr";

}  // namespace

void OIStSchlFremdClass::initSQL() {
  const std::string columns = selectList();
  const std::string chart = std::to_string(wlKr_ID);
  // The chart of accounts is data: a text literal, every quote in it doubled.
  const std::string system =
      "tSteuerschluesselForeign.StSchF_System = " + std::to_string(weSystem) +
      (wsKontenrahmen.empty() ? " AND (tSteuerschluesselForeign.StSchF_KR = '' OR "
                                "tSteuerschluesselForeign.StSchF_KR IS NULL)"
                              : " AND (tSteuerschluesselForeign.StSchF_KR = " +
                                    dataobjects::sqlText(wsKontenrahmen) + ")");
  // The keys of the system and chart mapped to an own key of chart wlKr_ID.
  const std::string mappedToChart = "(SELECT tSteuerschluesselForeign.StSchF_ID FROM " + kJoined +
                                    " WHERE " + system + kMapped +
                                    " AND tSteuerschluessel.Kr_Id=" + chart + ")";
  const std::string unmappedSelect = " FROM " + kUnmappedJoin + " WHERE " + system + kUnmapped;

  switch (weModus) {
    case eStSchlFModus_DEFAULT:
      msSelect = columns;
      msFrom = "tSteuerschluesselForeign";
      break;
    case eStSchlFModus_RELATION:
      msSelect = columns + ", 1 AS pbyZuordExist";
      msFrom = kJoined;
      msWhere = system + " AND tSteuerschluessel.Kr_Id = " + chart + kMapped;
      msDefaultOrder = kTypeAndNumber;
      break;
    case eStSchlFModus_NORELATION:
      // Unmapped keys, then keys mapped only to own keys of other charts.
      msSelect = "DISTINCT " + columns + ", 0 as pbyZuordExist" + unmappedSelect +
                 " UNION SELECT DISTINCT " + columns + ", 0 as pbyZuordExist";
      msFrom = kJoined;
      msWhere = system + kMapped + " AND tSteuerschluessel.Kr_Id <> " + chart +
                " AND tSteuerschluesselForeign.StSchF_ID Not In " + " " + mappedToChart;
      msDefaultOrder = "pbySteuerart, plNr";
      break;
    case eStSchlFModus_KRLISTE:
      // The condition travels inside the source; column 0 is 1 on every row.
      msSelect = "1 as FeldDummy, StSchF_KR AS psKontenrahmen";
      msFrom = "tSteuerschluesselForeign WHERE StSchF_System = " + std::to_string(weSystem) +
               " AND StSchF_KR <> '' AND StSchF_KR IS NOT NULL";
      msGroupBy = "StSchF_KR";
      msDefaultOrder = "StSchF_KR";
      break;
    case eStSchlFModus_LISTE:
      // Keys mapped to the chart (1), keys mapped only to other charts (0), unmapped keys (0).
      msSelect = "DISTINCT " + columns + ", 1 AS pbyZuordExist" + " FROM " + kJoined + " WHERE " +
                 system + " AND tSteuerschluessel.Kr_Id= " + chart + kMapped +
                 " UNION SELECT DISTINCT " + columns + ", 0 as pbyZuordExist" + " FROM " + kJoined +
                 " WHERE " + system + kMapped + " AND tSteuerschluessel.Kr_Id<> " + chart +
                 " AND tSteuerschluesselForeign.StSchF_ID Not In " + mappedToChart +
                 " UNION SELECT DISTINCT " + columns + ", 0 as pbyZuordExist";
      msFrom = kUnmappedJoin;
      msWhere = system + kUnmapped;
      msDefaultOrder = "pbySteuerart, plNr";
      break;
    default:
      msSelect = columns;
      msFrom = "tSteuerschluesselForeign";
      msWhere = system;
      if (wlKr_ID != 0) {
        // Keys mapped to own keys of the chart, or to no own key at all. The mapping table is
        // asked in subqueries rather than joined, so that every key is listed once and the set
        // stays one of plain table rows, which gNew, gEdit and gDelete can write.
        msWhere +=
            " AND (tSteuerschluesselForeign.StSchF_ID IN "
            "(SELECT tsteuerschluesselrelation.Rel_ForeignID FROM tSteuerschluesselRelation , "
            "tSteuerschluessel "
            "WHERE tsteuerschluesselrelation.Rel_TalvexID = tSteuerschluessel.StSchl_Id AND "
            "tSteuerschluessel.Kr_Id = " +
            chart +
            ") "
            "OR tSteuerschluesselForeign.StSchF_ID NOT IN "
            "(SELECT tsteuerschluesselrelation.Rel_ForeignID FROM tSteuerschluesselRelation , "
            "tSteuerschluessel "
            "WHERE tsteuerschluesselrelation.Rel_TalvexID = tSteuerschluessel.StSchl_Id))";
      }
      msDefaultOrder = kTypeAndNumber;
      break;
  }
}

}  // namespace taxkeydata
