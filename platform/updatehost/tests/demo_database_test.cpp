// The host's operations as the release's structural steps call them, on the demo database at
// 21.01: the first pass makes each change, the second finds each one there (the error numbers
// that those steps pass over) and changes nothing.
#include "host_errors.h"
#include "host_fixture.h"
#include "host_publics.h"

namespace updatehost::testing {
namespace {

class DemoDatabase : public HostFixture {
 protected:
  DemoDatabase() : HostFixture(true) {}

  // Runs each step; collects the numbers of the errors they raise (0 for none).
  template <class... Steps>
  std::vector<int32_t> pass(Steps&&... steps) {
    std::vector<int32_t> out;
    auto run = [&](auto& step) {
      try {
        step();
        out.push_back(0);
      } catch (const com::Error& e) {
        out.push_back(e.number());
      }
    };
    (run(steps), ...);
    return out;
  }
};

TEST_F(DemoDatabase, TheTaxFileGuidTableOfBuild22) {
  auto create = [&] {
    if (dbu->gbColumnExists("tDsaGuid", "idDsaGuid")) return;
    dbu->gCreateTable("tDsaGuid", "21.02 GUIDs für die Digitale Steuerakte (IK)",
                      {column("idDsaGuid", kTypeLong, kColumnIdentity),
                       column("flPsId", kTypeLong, kColumnNotNull, 0, "", "Id des Mandanten"),
                       column("flDocId", kTypeLong, kColumnNull, 0, "",
                              "Id des Dokuments (bei Erb, Schenk und Bewertung)"),
                       column("dcModelName", kTypeText10, kColumnNothingSet, 50, "", "Steuerart"),
                       column("dlJahr", kTypeLong, kColumnNotNull, 0, "", "Veranlagungszeitraum"),
                       column("GUID", kTypeGuid, kColumnNotNull, 0, "NEWID()")});
  };
  auto key = [&] { dbu->gCreateIndex("tDsaGuid", {{"idDsaGuid", 0}}, kIndexPrimaryKey); };
  auto client = [&] {
    dbu->gCreateRelation("Person_v4", "tDsaGuid", "Ps_Id", "flPsId", kRelationDeleteCascade);
  };
  auto document = [&] {
    dbu->gCreateRelation("DokumentInfo", "tDsaGuid", "DI_Id", "flDocId", kRelationDeleteCascade);
  };
  auto unique = [&] {
    dbu->gCreateIndex("tDsaGuid",
                      {{"dcModelName", 0}, {"flPsId", 0}, {"flDocId", 0}, {"dlJahr", 0}},
                      kIndexUnique);
  };
  EXPECT_EQ(pass(create, key, client, document, unique), (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(pass(create, key, client, document, unique),
            (std::vector<int32_t>{0, hosterr::IndexExists, hosterr::RelationState,
                                  hosterr::RelationState, hosterr::IndexExists}));

  db->execute(
      "INSERT INTO dbo.tDsaGuid (flPsId, flDocId, dcModelName, dlJahr) VALUES (1, 1, 'ErbSt', "
      "2020)");
  EXPECT_EQ(errorOf([&] {
              db->execute(
                  "INSERT INTO dbo.tDsaGuid (flPsId, flDocId, dcModelName, dlJahr) VALUES (1, 1, "
                  "'ErbSt', 2020)");
            }),
            2601);
  EXPECT_EQ(
      errorOf([&] { db->execute("INSERT INTO dbo.tDsaGuid (flPsId, dlJahr) VALUES (77, 2020)"); }),
      547);
  db->execute("DELETE FROM dbo.DokumentInfo WHERE DI_Id = 1");
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tDsaGuid"), 0)
      << "the relation deletes with the document";
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tSysQarnRelations WHERE dcDetailTable = 'tDsaGuid'"),
            2);
}

// Builds 1, 3 and 7 of the office organisation: the invoice text templates, the client's
// reference to one, and that reference made "set null" however often build 7 runs.
TEST_F(DemoDatabase, InvoiceTemplatesAndTheClientsReferenceToOne) {
  auto templates = [&] {
    dbu->gCreateTable(
        "RechnungTextVorlagen",
        "Textvorlagen für den Versand von Rechnungen per E-Mail, QNL, XRechnung etc.",
        {column("ID_RgTextVorlagen", kTypeLong, kColumnIdentity, 0, "", "ID der Tabelle"),
         column("dlTyp", kTypeSmallInt, kColumnNotNull, 0, "0", "Typ der Vorlage"),
         column("dbStandard", kTypeBoolean, kColumnNotNull, 0, "0",
                "True = Standard (nicht änderbar)"),
         column("dsTitel", kTypeText15, kColumnNotNull, 255, "", "Titel der Vorlage für Auswahl"),
         column("dsBetreff", kTypeText15, kColumnNotNull, 255, "", "Betreff der Vorlage"),
         column("dsInhalt", kTypeText15, kColumnNotNull, 0, "", "Inhalt der Vorlage")});
  };
  auto key = [&] {
    dbu->gCreateIndex("RechnungTextVorlagen", {{"ID_RgTextVorlagen", 0}}, kIndexPrimaryKey);
  };
  auto reference = [&] {
    dbu->gAddColumns("MandantZusatz", {column("flTextVorlage", kTypeLong, kColumnNull, 0, "",
                                              "ID der Textvorlage")});
  };
  auto cascade = [&] {
    dbu->gCreateRelation("RechnungTextVorlagen", "MandantZusatz", "ID_RgTextVorlagen",
                         "flTextVorlage", kRelationDeleteCascade);
  };
  auto drop = [&] {
    dbu->gDropRelation("RechnungTextVorlagen", "MandantZusatz", "ID_RgTextVorlagen",
                       "flTextVorlage");
  };
  auto setNull = [&] {
    dbu->gCreateRelation("RechnungTextVorlagen", "MandantZusatz", "ID_RgTextVorlagen",
                         "flTextVorlage", 6);
  };

  EXPECT_EQ(pass(templates, key, reference, cascade), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(pass(templates, key, reference, cascade),
            (std::vector<int32_t>{hosterr::TableExists, hosterr::IndexExists, hosterr::ColumnExists,
                                  hosterr::RelationState}));
  EXPECT_EQ(pass(drop, setNull, drop, setNull), (std::vector<int32_t>{0, 0, 0, 0}));

  db->execute(
      "INSERT INTO dbo.RechnungTextVorlagen (dlTyp, dbStandard, dsTitel, dsBetreff, dsInhalt) "
      "VALUES (2, -1, '<Standard>', 'Rechnung Nr. <RN> vom <RD>', '')\r\n"
      "UPDATE dbo.MandantZusatz SET flTextVorlage = 1");
  db->execute("DELETE FROM dbo.RechnungTextVorlagen");
  EXPECT_EQ(text("SELECT idMaZu, flTextVorlage FROM dbo.MandantZusatz ORDER BY idMaZu"), "1/,2/")
      << "the clients stay and lose the reference";
  EXPECT_EQ(
      number(
          "SELECT dlRelationType FROM dbo.tSysQarnRelations WHERE dcDetailTable = 'MandantZusatz'"),
      6);
}

// Build 1 of the system area: the bank accounts' private flag, and its default on a second pass.
TEST_F(DemoDatabase, ThePrivateFlagOfTheBankAccounts) {
  dbu->gAddColumns("Bankkonto", {column("dbPrivat", kTypeBoolean, kColumnNotNull, 0, "0",
                                        "Bankkonto Privat oder Unternehmen")});
  dbu->gExecute("UPDATE Bankkonto SET dbPrivat = -1");
  dbu->gExecute("UPDATE Bankkonto SET dbPrivat = 0 WHERE Bk_Id = 2");
  ASSERT_TRUE(dbu->gbColumnExists("Bankkonto", "dbPrivat"));
  dbu->gSetColumnDefault("Bankkonto", "dbPrivat", "-1");
  EXPECT_EQ(text("SELECT dbPrivat FROM dbo.Bankkonto WHERE Bk_Id IN (1, 2) ORDER BY Bk_Id"),
            "-1,0");
  db->execute("INSERT INTO dbo.Bankkonto (Bk_Id, Ba_Id) VALUES (99, 1)");
  EXPECT_EQ(number("SELECT dbPrivat FROM dbo.Bankkonto WHERE Bk_Id = 99"), -1);
}

TEST_F(DemoDatabase, TheServicesOfTheTaxFormTemplate) {
  auto publics = std::make_shared<HostPublics>();
  publics->gSetDatabase(dbu);
  EXPECT_EQ(publics->glGetRegisterId(2005, 2), 4);
  EXPECT_EQ(publics->glGetRegisterId(113, 2), 2);
  const int32_t id = dbu->glMaxValue("Dokumentvorlagen", "DokV_Id") + 1;
  com::Array row({com::bounds(0, 1), com::bounds(0, 3)});
  const std::pair<const char*, std::string> pairs[] = {{"DokV_Id", std::to_string(id)},
                                                       {"App_Id", "1000015"},
                                                       {"DokV_Titel", "'Erbschaftsteuer'"},
                                                       {"DokV_Key", "16"}};
  for (int32_t k = 0; k < 4; ++k) {
    row.at({0, k}) = com::Variant(pairs[k].first);
    row.at({1, k}) = com::Variant(pairs[k].second);
  }
  publics->gInsertRecord("Dokumentvorlagen", row);
  EXPECT_EQ(errorOf([&] { publics->gInsertRecord("Dokumentvorlagen", row); }), hosterr::RowExists);
  dbu->gExecute("INSERT INTO tAktentypDV (flAktentyp, flDokV) VALUES (1, " + std::to_string(id) +
                ")");
  EXPECT_EQ(
      text("SELECT DokV_Titel FROM dbo.Dokumentvorlagen WHERE App_Id = 1000015 AND DokV_Key = 16"),
      "Erbschaftsteuer");
  dbu->gSyncKeyCounter("Dokumentvorlagen");
  EXPECT_EQ(
      number("SELECT dlLastKey FROM dbo.tSysKeyCounter WHERE dcTableName = 'Dokumentvorlagen'"),
      id);
}

}  // namespace
}  // namespace updatehost::testing
