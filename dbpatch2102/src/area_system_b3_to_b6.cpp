// Builds 3 to 6 of the System area: the text template of a dispatch way with its client field
// (3), four tax columns of the accounting figures (4), two portal message columns (5), and the
// catalogue entries and new columns of the two portal data tables (6).
#include <string>
#include <vector>

#include "areas.h"
#include "context_error.h"
#include "step_helpers.h"
#include "updatehost/records.h"

namespace dbpatch {

using namespace updatehost;

namespace {

constexpr int32_t kClientFieldsPage = 26;         // dlPageKey of the dispatch page
constexpr int32_t kClientFieldsFirstSort = 4500;  // the first field gets the number after it

}  // namespace

void CDBUpdate_System::mChangeTabletEMVAuftragswesenB3() {
  withContext(className(), "mChangeTabletEMVAuftragswesenB3", [&] {
    mStatusDetail("tEMVAuftragswesen");
    if (moDBU()->gbColumnExists("tEMVAuftragswesen", "AUF_TextvorlageRG")) return;
    moDBU()->gAddColumns("tEMVAuftragswesen",
                         {columnDef("AUF_TextvorlageRG", kTypeText14, kColumnNull, 255, "",
                                    "Textvorlage zum Versandweg")});
  });
}

void CDBUpdate_System::mChangeDataEMVClientFieldsB3() {
  std::string sql;
  withContext(className(), "mChangeDataEMVClientFieldsB3", sql, [&] {
    mStatusDetail("tEMVClientFields");
    sql = "SELECT TOP 1 * FROM tEMVClientFields WHERE dlPageKey = " +
          std::to_string(kClientFieldsPage) + " AND dcTmpTblField = 'AUF_TextvorlageRG'";
    if (moDBU()->gbRecordExists(sql)) return;
    sql.clear();
    mInsertRecordEMVClientFieldsTextvorlageB3(
        {{"Textvorlage zum Versandweg", "Textvorlage", "AUF_TextvorlageRG"}});
  });
}

void CDBUpdate_System::mInsertRecordEMVClientFieldsTextvorlageB3(
    const std::vector<ClientField>& fields) {
  withContext(className(), "mInsertRecordEMVClientFieldsTextvorlageB3", [&] {
    int32_t sort = kClientFieldsFirstSort;
    for (const ClientField& field : fields) {
      if (field.size() != 3) break;
      ++sort;
      moDBUPublics()->gInsertRecord("tEMVClientFields",
                                    insertFields({{"flEMVTable", "10"},
                                                  {"dlClientType", "7"},
                                                  {"dlPageKey", std::to_string(kClientFieldsPage)},
                                                  {"dlFieldSortnr", std::to_string(sort)},
                                                  {"dlFilter", "0"},
                                                  {"dlListType", "0"},
                                                  {"dbEMV", "1"},
                                                  {"dbPflicht", "0"},
                                                  {"dcFieldname", sqlText(field[0])},
                                                  {"dcCaption", sqlText(field[1])},
                                                  {"dcTmpTblField", sqlText(field[2])}}));
    }
  });
}

void CDBUpdate_System::mChangeTabletSZFibuSteuern() {
  withContext(className(), "mChangeTabletSZFibuSteuern", [&] {
    mStatusDetail("tSZFibuSteuern");
    const std::pair<const char*, const char*> columns[] = {
        {"dwSteuerfrGewinne", "steuerfreie Gewinne"},
        {"dwNichtAbzBA", "nicht abziehbare Betriebsausgaben"},
        {"dwGewinnVerlustAnteile", "GewinnAnteile/VerlustAnteile"},
        {"dwVeraeusserungsAufgabegewinn", "Veraeusserungs/Aufgabegewinn"}};
    for (const auto& [name, description] : columns)
      if (!moDBU()->gbColumnExists("tSZFibuSteuern", name))
        moDBU()->gAddColumns("tSZFibuSteuern",
                             {columnDef(name, kTypeAmount, kColumnNull, 0, "", description)});
  });
}

void CDBUpdate_System::mChangeTablePortalMsgStatusB5() {
  withContext(className(), "mChangeTablePortalMsgStatusB5", [&] {
    mStatusDetail("PortalMsgStatus");
    if (moDBU()->gbColumnExists("PortalMsgStatus", "ddtDocuwareBriefkorb")) return;
    moDBU()->gAddColumns("PortalMsgStatus",
                         {columnDef("ddtDocuwareBriefkorb", kTypeDateTime, kColumnNull, 0, "",
                                    "letzter Export in den Docuware-Briefkorb"),
                          columnDef("flIdMitDocuwareBriefkorb", kTypeLong, kColumnNull, 0, "",
                                    "Ps-Id des Mitarbeiters, der die Kommunikation zuletzt in den "
                                    "Docuware-Briefkorb exportiert hat")});
  });
}

void CDBUpdate_System::mChangeTableZEBPortalDataB6() {
  mChangePortalTableB6(
      "mChangeTableZEBPortalDataB6", "ZEB_PortalData",
      {"Id", "MandantId", "SeiteGuid", "Betrag", "Datum", "Belegnummer", "Text", "UStId"});
}

void CDBUpdate_System::mChangeTableZEBPortalJobDataB6() {
  mChangePortalTableB6("mChangeTableZEBPortalJobDataB6", "ZEB_PortalJobData",
                       {"Id", "MandantId", "JobGuid", "Dateiname", "Betrag", "Datum", "Belegnummer",
                        "Text", "UStId"});
}

// Both portal tables: their catalogue entries are written every time, the columns of the
// account assignment are added once.
void CDBUpdate_System::mChangePortalTableB6(const char* procedure, const std::string& table,
                                            const std::vector<std::string>& columns) {
  std::string sql;
  withContext(className(), procedure, sql, [&] {
    mStatusDetail(table);
    sql = "EXEC dbo.SYSp_MetaTable_Persist @TableName = '" + table + "', @TableDescription = '';";
    for (const std::string& column : columns) {
      const bool key = column == "Id";
      sql += "\r\nEXEC dbo.SYSp_MetaColumn_Persist @TableName = '" + table + "', @ColumnName = '" +
             column + "', @ColumnDescription = '" + (key ? "Primärschlüssel, Eindeutige Id" : "") +
             "', @ColumnIDType = " + (key ? "4" : "0") + ", @ColumnAnonymisieren = 0;";
    }
    moDBU()->gExecute(sql);
    if (moDBU()->gbColumnExists(table, "Konto")) return;
    moDBU()->gAddColumns(
        table, {columnDef("Konto", kTypeLong, kColumnNull, 0, "", "Konto"),
                columnDef("Gegenkonto", kTypeLong, kColumnNull, 0, "", "Gegenkonto"),
                columnDef("Steuerschluessel", kTypeLong, kColumnNull, 0, "", "Steuerschluessel"),
                columnDef("Belegnummer2", kTypeText15, kColumnNull, 50, "", "Belegnummer2"),
                columnDef("Kost1", kTypeLong, kColumnNull, 0, "", "Kost1"),
                columnDef("Kost2", kTypeLong, kColumnNull, 0, "", "Kost2")});
  });
}

}  // namespace dbpatch
