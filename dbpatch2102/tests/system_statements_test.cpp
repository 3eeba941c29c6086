// The host calls of the System area's builds 1 and 2, against the recording host, compared
// character for character: every statement composed as the update's statement log shows it,
// apostrophes doubled, every argument of the host's operations in place.
#include <gtest/gtest.h>

#include "areas.h"
#include "recording_host.h"

namespace dbpatch {
namespace {

using testing::RecordingHost;
using testing::rowsOf;
using Lines = std::vector<std::string>;

class SystemStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    host.preparePublics = [](testing::RecordingPublics& p) {
      p.registerIds[2005] = 4;
      p.propString = "lDocType=3:2;sHinweis=8:it's";
    };
    area.fConstructor(host.db);
    host.log->clear();
  }
  void runBuild(int build) {
    std::vector<com::Variant> args(1);
    ASSERT_TRUE(com::toBoolean(com::call(area, "gbUpdateBuild" + std::to_string(build), args)));
  }
  // The calls of the database object, the service objects and the global object, in order.
  Lines hostCalls() const {
    Lines out;
    for (const std::string& l : host.log->lines())
      if (!l.starts_with("UpdateStatus") && l.find('!') == std::string::npos) out.push_back(l);
    return out;
  }

  RecordingHost host;
  CDBUpdate_System area;
};

TEST_F(SystemStatements, Build1) {
  const std::string clients =
      "SELECT ps.Ps_Id, ps.Ps_Nr, ps.Ps_KurzName FROM Person_v4 ps INNER JOIN Personalie pl ON "
      "pl.Ps_Id = ps.Ps_Id INNER JOIN Mandant_Zeit mzt ON mzt.Pl_Id = pl.Pl_Id WHERE "
      "mzt.dbCurrentYear <> 0 ORDER BY ps.Ps_Nr";
  const std::string accounts =
      "SELECT pbk.Zt_Id, pbk.Bk_Id, bk.Bk_VorzugKz, bk.diLastschrift, pl.Pl_Art FROM "
      "Person_Bankkonto pbk INNER JOIN Bankkonto bk ON bk.Bk_Id = pbk.Bk_Id INNER JOIN tBank ON "
      "bk.Ba_Id = tBank.IdBank INNER JOIN Personalie pl ON pbk.Ps_Id = pl.Ps_Id INNER JOIN "
      "Mandant_Zeit mzt ON mzt.Pl_Id = pl.Pl_Id INNER JOIN Zeitraum zt ON mzt.Zt_Id = zt.Zt_Id "
      "WHERE pbk.Ps_Id = 2 AND pbk.Zt_Id = mzt.Zt_Id ORDER BY zt.Zt_Bis, bk.Bk_VorzugKz, "
      "bk.diLastschrift, tBank.dcBLZ";
  const std::string office =
      "SELECT idPerson FROM tTempMandantenBrowser WHERE diPapierkorb = 0 AND idPerson <> 0 AND "
      "dbKanzlei <> 0 AND dlMandantentyp <> 4 ORDER BY dlNr";
  const std::string templates =
      "SELECT DokV_Id, DokV_PropString FROM Dokumentvorlagen WHERE App_Id = 163 AND DokV_Key = 1 "
      "AND DokV_Original <> 0";
  using com::Variant;
  host.db->answer(clients,
                  rowsOf({{Variant(int32_t{2}), Variant(int32_t{10002}), Variant("SCHMIDT")}}));
  host.db->answer(accounts, rowsOf({{Variant(int32_t{1}), Variant(int32_t{12}), Variant(int16_t{0}),
                                     Variant(int16_t{0}), Variant(int16_t{1})},
                                    {Variant(int32_t{1}), Variant(int32_t{13}), Variant(int16_t{0}),
                                     Variant(int16_t{0}), Variant(int16_t{1})}}));
  host.db->answer(office, Variant(int32_t{5}));
  host.db->setMaxValue("MandantZusatz", "idMaZu", 2);
  host.db->answer(templates, rowsOf({{Variant(int32_t{7}), Variant("Nachrichtenart=12,O'Neil")}}));
  runBuild(1);
  const Lines expected{
      "DBUDatabase.gbColumnExists(\"Bankkonto\", \"dbPrivat\")",
      "DBUDatabase.gAddColumns(\"Bankkonto\", {{2, 1, 0, \"0\", \"Bankkonto Privat oder "
      "Unternehmen\", \"dbPrivat\"}})",
      "DBUDatabase.gExecute(\"UPDATE Bankkonto SET dbPrivat = -1\")",
      "DBUDatabase.gvntGetRows(\"" + clients + "\")",
      "DBUDatabase.gvntGetRows(\"" + accounts + "\")",
      "DBUDatabase.gExecute(\"UPDATE Bankkonto SET dbPrivat = 0 WHERE Bk_Id = 12\")",
      "DBUDatabase.gExecute(\"UPDATE Bankkonto SET dbPrivat = -1 WHERE Bk_Id = 13\")",
      "DBUDatabase.gbColumnExists(\"MandantZusatz\", \"dbHauptkanzlei\")",
      "DBUDatabase.gAddColumns(\"MandantZusatz\", {{2, 1, 0, \"0\", \"Kenner für die "
      "Hauptkanzlei (KVT 2)\", \"dbHauptkanzlei\"}})",
      "DBUDatabase.gvntGetValue(\"" + office + "\")",
      "DBUDatabase.gvntGetValue(\"SELECT COUNT(*) FROM MandantZusatz WHERE Ps_Id = 5\")",
      "DBUDatabase.glMaxValue(\"MandantZusatz\", \"idMaZu\")",
      "DBUDatabase.gExecute(\"INSERT INTO MandantZusatz(idMaZu, Ps_Id, dbHauptkanzlei) VALUES "
      "(3, 5, -1)\")",
      "DBUDatabase.gSyncKeyCounter(\"MandantZusatz\")",
      "DBUDatabase.gExecute(\"UPDATE BRFunktion SET Rf_Name = 'Kommunikationen in Quenlo öffnen' "
      "WHERE Rf_ID = 89\")",
      "DBUDatabase.gvntGetRows(\"" + templates + "\")",
      "Global.gsGetCommandContext(\"propbag.dll\", \"Set oPrC = New "
      "propbag.PrCPropertyColClass\")",
      "PrCPropertyColClass.gAddProperty(\"Nachrichtenart\", \"\", 8, \"\")",
      "PrCPropertyColClass.gSerialize(Wahr, \"Nachrichtenart=12,O'Neil\")",
      "PrCPropertyColClass.gvntGetProperty(\"Nachrichtenart\")",
      "PrCPropertyColClass.gSetProperty(\"Nachrichtenart\", \"12,O'Neil,26\")",
      "PrCPropertyColClass.gSerialize(Falsch, \"Nachrichtenart=12,O'Neil\")",
      "DBUDatabase.gExecute(\"UPDATE Dokumentvorlagen SET DokV_PropString = "
      "'Nachrichtenart=12,O''Neil,26' WHERE DokV_Id = 7\")",
      "PrCPropertyColClass.gClear()",
  };
  EXPECT_EQ(hostCalls(), expected);
}

TEST_F(SystemStatements, Build2) {
  host.installationType = 2;
  host.db->answer(
      "SELECT dmValue FROM tUserSettings WHERE dcSubKey = 'SyncErledigung' AND dlKey = 0",
      com::Variant("20210315123045"));
  host.db->setMaxValue("Dokumentvorlagen", "DokV_Id", 41);
  host.db->setMaxValue("tDokVRegTreeDefault", "idDokVRegTreeDefault", 6);
  runBuild(2);
  const std::string template1000015 =
      "{\"DokV_Id\", \"42\", \"Reg_Id\", \"2005\", \"App_Id\", \"1000015\", \"DokV_Original\", "
      "\"-1\", \"DokV_Titel\", \"'Erbschaftsteuer'\", \"DokV_Key\", \"16\", \"DokV_ResID\", "
      "\"113\", \"DokV_Einmalig\", \"0\", \"DokV_InArbeit\", \"0\", \"DokV_Aktenbereich\", \"2\", "
      "\"DokV_Druckbar\", \"-1\", \"DokV_PropShowOnStart\", \"-1\", \"DokV_DocProperties\", "
      "\"-1\", \"DokV_DocPropTabCaptions\", \"'Steuern'\", \"DokV_DocPrntOpt\", \"0\", "
      "\"DokV_DocPrntOptTabCs\", \"''\", \"DokV_Properties\", \"-1\", \"DokV_PropTabCaptions\", "
      "\"'Steuern'\", \"DokV_PropString\", \"'lDocType=3:2;sHinweis=8:it''s'\", "
      "\"DokV_PrntOpt\", \"0\", \"DokV_PrntOptTabCs\", \"''\", \"DokV_PrntOptText\", \"''\", "
      "\"DokV_PrntOptGenText\", \"''\", \"DokV_Bilanzbericht\", \"0\", \"DokV_PrntCaps\", \"0\", "
      "\"DokV_PrntDlgInfo\", \"''\", \"dlDvAktenversion\", \"1002\", \"dcDvDatenserver\", "
      "\"'ORV.Applications.Steuern.Proxy.AktenProxy'\", \"diAEDokumentstufe\", \"16\", "
      "\"dlDvAuslagern\", \"1\", \"diCreateNodeOnImport\", \"-1\", \"dlDokVListeFunctions\", "
      "\"0\", \"diInheritPropsJahresakte\", \"0\", \"dbNoCboZustKanzlei\", \"-1\", "
      "\"flParentRegDauerakte\", \"NULL\", \"flParentRegJahresakte\", \"4\", \"diDokTyp\", "
      "\"2\", \"dbPosteingang\", \"-1\", \"dbPostausgang\", \"-1\", \"dbIntern\", \"0\", "
      "\"dlFeatures\", \"128\", \"dlAPIContainer\", \"0\", \"dlNotifyOnAction\", \"NULL\"}";
  const Lines expected{
      "DBUDatabase.gExecute(\"IF NOT EXISTS (SELECT IDUserSettings FROM tUserSettings WHERE "
      "dcSubKey = 'SyncErledigung' AND dlKey = 0)\r\nUPDATE tUserSettings SET dlKey = 0 WHERE "
      "dcSubKey = 'SyncErledigung' AND dlKey = 1102\")",
      "DBUDatabase.gvntGetValue(\"SELECT dmValue FROM tUserSettings WHERE dcSubKey = "
      "'SyncErledigung' AND dlKey = 0\")",
      "DBUDatabase.gExecute(\"UPDATE tUserSettings SET dmValue = '20210315 12:30:45' WHERE "
      "dcSubKey = 'SyncErledigung' AND dlKey = 0\")",
      "Global.glInstallationType()",
      "DBUDatabase.gbRecordExists(\"SELECT DokV_Id FROM Dokumentvorlagen WHERE App_Id = 1000015 "
      "AND DokV_Key = 16\")",
      "UpdatePublics#1.glGetRegisterId(2005, 2)",
      "DBUDatabase.glMaxValue(\"Dokumentvorlagen\", \"DokV_Id\")",
      "UpdatePublics#1.gsBuildPropString(2005, {\"lDocType\", 3, 0, 2, "
      "\"lPostausgangBeimDrucken\", 3, 0, 0, \"bPosteingang\", 11, 0, Wahr, "
      "\"lErstellerTypEingang\", 3, 0, 1, \"lAbsendertyp\", 3, 0, 1, \"bPostausgang\", 11, 0, "
      "Wahr, \"lErstellerTypAusgang\", 3, 0, 4, \"lEmpfaengertyp1\", 3, 0, 1})",
      "UpdatePublics#1.gInsertRecord(\"Dokumentvorlagen\", " + template1000015 + ")",
      "DBUDatabase.gbRecordExists(\"SELECT idDokVRegTreeDefault FROM tDokVRegTreeDefault WHERE "
      "flIDApp = 1000015 AND dlDokVKey = 16\")",
      "DBUDatabase.glMaxValue(\"tDokVRegTreeDefault\", \"idDokVRegTreeDefault\")",
      "UpdatePublics#1.gInsertRecord(\"tDokVRegTreeDefault\", {\"idDokVRegTreeDefault\", \"7\", "
      "\"flIDApp\", \"1000015\", \"dlDokVKey\", \"16\", \"flParentRegDauerakte\", \"NULL\", "
      "\"flParentRegJahresakte\", \"4\"})",
      "DBUDatabase.gExecute(\"INSERT INTO tIADokvorlagen (fiIA, fiDokV, dbLicenceDefault) (SELECT "
      "fiIA, 42, dbLicenceDefault FROM tIADokvorlagen WHERE fiDokV = (SELECT TOP 1 DokV_Id FROM "
      "Dokumentvorlagen WHERE App_Id = 1000013 AND DokV_Key = 28 AND DokV_Original <> 0))\")",
      "DBUDatabase.gExecute(\"INSERT INTO tIADokvorlagen (fiIA, fiDokV, dbLicenceDefault) (SELECT "
      "fiIA, 42, dbLicenceDefault FROM tIADokvorlagen WHERE fiDokV = (SELECT TOP 1 DokV_Id FROM "
      "Dokumentvorlagen WHERE App_Id = 112 AND DokV_Key = 112001 AND DokV_Original <> 0))\")",
      "DBUDatabase.gExecute(\"INSERT INTO tAktentypDV (flAktentyp, flDokV) VALUES (1, 42)\")",
      "DBUDatabase.gExecute(\"INSERT INTO tAktentypDV (flAktentyp, flDokV) VALUES (2, 42)\")",
      "Global.glInstallationType()",
      "UpdatePublics#1.gSetTemplateValidity(1000015, 2016, 0, 0, 1, {16}, {0}, 0, 0, 0)",
  };
  EXPECT_EQ(hostCalls(), expected);
}

}  // namespace
}  // namespace dbpatch
