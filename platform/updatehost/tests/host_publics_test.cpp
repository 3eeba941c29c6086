// UpdatePublics of the host, on the host's database object.
#include "host_publics.h"

#include "com/convert.h"
#include "host_errors.h"
#include "host_fixture.h"
#include "updatehost/statusbar.h"

namespace updatehost::testing {
namespace {

class StatusSink : public StatusbarEvents {
 public:
  void evSetStatusbar(int32_t eEvent, const com::Variant& vParam) override {
    events.push_back(std::to_string(eEvent) + ":" + com::toString(vParam));
  }
  std::vector<std::string> events;
};

com::Array fields(const std::vector<std::pair<std::string, std::string>>& pairs) {
  com::Array a({com::bounds(0, 1), com::bounds(0, static_cast<int32_t>(pairs.size()) - 1)},
               com::VarType::String);
  for (int32_t k = 0; k < static_cast<int32_t>(pairs.size()); ++k) {
    a.at({0, k}) = com::Variant(pairs[k].first);
    a.at({1, k}) = com::Variant(pairs[k].second);
  }
  return a;
}

class Publics : public HostFixture {
 protected:
  Publics() {
    publics->gSetDatabase(dbu);
    publics->events().advise(statusSink);
  }
  std::shared_ptr<HostPublics> publics = std::make_shared<HostPublics>();
  std::shared_ptr<StatusSink> statusSink = std::make_shared<StatusSink>();
};

TEST_F(Publics, SetDBVersionWritesTheOneVersionRowAndShowsIt) {
  publics->gSetDBVersion(210203, "21.02.3");
  publics->gSetDBVersion(210204, "21.02.4");
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tSysDBVersion"), 1);
  EXPECT_EQ(text("SELECT dlVersion, dcVersion FROM dbo.tSysDBVersion"), "210204/21.02.4");
  EXPECT_EQ(statusSink->events,
            (std::vector<std::string>{"3:Datenbankversion 21.02.3", "3:Datenbankversion 21.02.4"}));
  EXPECT_EQ(errorOf([&] { publics->gSetDBVersion(0, ""); }), com::err::InvalidCall);
}

TEST_F(Publics, FinishStampsTheUpdateAndEndsTheService) {
  EXPECT_EQ(text("SELECT ddtLetztesUpdate FROM dbo.tSysDBVersion"), "");
  publics->gFinish();
  EXPECT_NE(text("SELECT ddtLetztesUpdate FROM dbo.tSysDBVersion"), "");
  EXPECT_EQ(errorOf([&] { publics->gSetDBVersion(210201, "21.02.1"); }), hosterr::NoDatabase);
}

TEST_F(Publics, NothingWorksBeforeSetDatabaseAndOnlyTheHostsDatabaseIsTaken) {
  HostPublics fresh;
  EXPECT_EQ(errorOf([&] { fresh.glGetRegisterId(113, 2); }), hosterr::NoDatabase);
  EXPECT_EQ(errorOf([&] { fresh.gSetDatabase(nullptr); }), com::err::TypeMismatch);
}

TEST_F(Publics, InsertRecordInsertsOnceThen50006) {
  db->execute(
      "CREATE TABLE dbo.tAktentypDV (flAktentyp INT NOT NULL, flDokV INT NOT NULL, dcText "
      "NVARCHAR(20) NULL, "
      "CONSTRAINT PK_tAktentypDV PRIMARY KEY (flAktentyp, flDokV))");
  const auto row = fields({{"flAktentyp", "1"}, {"flDokV", "10"}, {"dcText", "'Erb''schaft'"}});
  publics->gInsertRecord("tAktentypDV", row);
  EXPECT_EQ(text("SELECT dcText FROM dbo.tAktentypDV"), "Erb'schaft");
  EXPECT_EQ(errorOf([&] { publics->gInsertRecord("tAktentypDV", row); }), hosterr::RowExists);
  EXPECT_EQ(errorOf([&] {
              publics->gInsertRecord("tAktentypDV", fields({{"flDokV) VALUES (1); --", "1"}}));
            }),
            hosterr::BadDefinition);
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tAktentypDV"), 1);
}

// An error of the database names the service's operation after the place it surfaced in, and a
// failed insert shows the statement the service composed.
TEST_F(Publics, ADatabaseErrorNamesTheOperationItSurfacedIn) {
  db->execute(
      "CREATE TABLE dbo.tPflicht (Id INT NOT NULL PRIMARY KEY, Text NVARCHAR(20) NOT NULL)");
  const com::Error insert = test_support::errorOf([&] {
    publics->gInsertRecord("tPflicht", fields({{"Id", "1"}}));
  });
  EXPECT_EQ(insert.number(), 515);
  EXPECT_TRUE(insert.source().ends_with(
      "\r\nupdatehost.DBUDatabase.gExecute\r\nupdatehost.UpdatePublics.gInsertRecord"))
      << insert.source();
  EXPECT_TRUE(insert.description().ends_with("\r\nINSERT INTO [tPflicht] ([Id]) VALUES (1)"))
      << insert.description();

  db->execute("DROP TABLE dbo.tSysDBVersion");
  const com::Error finish = test_support::errorOf([&] { publics->gFinish(); });
  EXPECT_TRUE(finish.source().ends_with("\r\nupdatehost.UpdatePublics.gFinish")) << finish.source();
}

TEST_F(Publics, ThePropertyStringIsTheFormatThePropertyServiceReadsBack) {
  com::Array defs({com::bounds(0, 3), com::bounds(0, 2)});
  const std::vector<std::tuple<const char*, int32_t, com::Variant>> d = {
      {"lDocType", 3, com::Variant(int32_t{2})},
      {"bPosteingang", 11, com::Variant(true)},
      {"sArt", 8, com::Variant("12;26")}};
  for (int32_t k = 0; k < 3; ++k) {
    defs.at({0, k}) = com::Variant(std::get<0>(d[k]));
    defs.at({1, k}) = com::Variant(std::get<1>(d[k]));
    defs.at({2, k}) = com::Variant(int32_t{0});
    defs.at({3, k}) = std::get<2>(d[k]);
  }
  EXPECT_EQ(publics->gsBuildPropString(2005, defs),
            "lDocType=3:2;bPosteingang=11:-1;sArt=8:12\\;26");
  EXPECT_EQ(errorOf([&] { publics->gsBuildPropString(0, defs); }), com::err::InvalidCall);
}

TEST_F(Publics, RegisterIdOfARegisterInAFileArea) {
  db->execute(
      "INSERT INTO dbo.tDokRegister (idDokRegister, dlRegisterNr, dlAktenbereich) VALUES (1, 113, "
      "1), (2, 113, 2), (4, 2005, 2)");
  EXPECT_EQ(publics->glGetRegisterId(113, 2), 2);
  EXPECT_EQ(publics->glGetRegisterId(2005, 2), 4);
  EXPECT_EQ(errorOf([&] { publics->glGetRegisterId(2005, 1); }), hosterr::RegisterMissing);
}

TEST_F(Publics, RegisterTableRecordsTheApplication) {
  db->execute("CREATE TABLE dbo.tDsaGuid (idDsaGuid INT NOT NULL PRIMARY KEY)");
  publics->gRegisterTable("Steuern", "tDsaGuid", 0);
  publics->gRegisterTable("Steuern", "tDsaGuid", 0);
  EXPECT_EQ(text("SELECT dcApplication FROM dbo.tSysQarnTables WHERE dcTableName = 'tDsaGuid'"),
            "Steuern");
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tSysQarnTables"), 1);
  EXPECT_EQ(errorOf([&] { publics->gRegisterTable("Steuern", "tFehlt", 0); }),
            hosterr::TableMissing);
}

TEST_F(Publics, TemplateValidityIsOneRowPerTemplateKey) {
  const com::Array keys = com::Array::of({com::Variant(int32_t{16})});
  const com::Array variants = com::Array::of({com::Variant(int32_t{0})});
  publics->gSetTemplateValidity(1000015, 2016, 0, 0, 1, keys, variants, 0, 0, 0);
  publics->gSetTemplateValidity(1000015, 2016, 0, 0, 1, keys, variants, 0, 0, 0);
  EXPECT_EQ(
      text("SELECT flIDApp, dlDokVKey, dlVariante, dlJahrVon, dlJahrBis FROM dbo.tDokVGueltigkeit"),
      "1000015/16/0/2016/0");
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tDokVGueltigkeit"), 1);
  EXPECT_EQ(errorOf([&] {
              publics->gSetTemplateValidity(1000015, 2016, 0, 0, 2, keys, variants, 0, 0, 0);
            }),
            com::err::InvalidCall);
  EXPECT_EQ(errorOf([&] {
              publics->gSetTemplateValidity(1000015, 2016, 0, 0, 1, keys, com::Array(), 0, 0, 0);
            }),
            com::err::InvalidCall);
}

}  // namespace
}  // namespace updatehost::testing
