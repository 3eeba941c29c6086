// OIStSchlClass of taxkeydata.so through the record-set service on a database server: a
// PostgreSQL server of the test's own, reached over ODBC by a connection string as an
// installation names its database. The tax-key table is made in portable SQL; the walks are
// those of the embedded database's end-to-end test, on the server's rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "com/convert.h"
#include "com/registry.h"
#include "local_postgres.h"
#include "rowsetcore/oiinterface.h"
#include "rowsetcore/recordset.h"
#include "session/session.h"
#include "taxkey_object.h"
#include "test_support/shell.h"
#include "tsql/database.h"

namespace rowsetcore {
namespace {

// Chart 1: output keys 2, 3, 10; input keys 8, 9, 19, 94. Chart 2: one output key.
constexpr const char* kTaxKeys =
    "CREATE TABLE tSteuerschluessel (StSchl_Id INT NOT NULL PRIMARY KEY, Kr_Id INT NOT NULL, "
    "StSchl_Art SMALLINT NOT NULL, StSchl_Nr INT NOT NULL, StSchl_Bezeichnung VARCHAR(50), "
    "StSchl_Datum TIMESTAMP, StSchl_Mitarbeiter INT);"
    "INSERT INTO tSteuerschluessel VALUES "
    "(1, 1, 1, 2, 'Umsatzsteuer 7 %', '2020-03-01', 7), "
    "(2, 1, 1, 3, 'Umsatzsteuer 19 %', '2020-03-01', 7), "
    "(3, 1, 1, 10, 'Steuerfreie Umsätze', NULL, NULL), "
    "(8, 1, 2, 8, 'Vorsteuer 7 %', '2020-03-01', 7), "
    "(9, 1, 2, 9, 'Vorsteuer 19 %', '2020-03-01', 7), "
    "(10, 1, 2, 19, 'Vorsteuer innergemeinschaftlich', '2021-07-01', 3), "
    "(11, 1, 2, 94, 'Einfuhrumsatzsteuer', NULL, 3), "
    "(30, 2, 1, 2, 'Umsatzsteuer 7 % (Kontenrahmen 2)', NULL, NULL)";

class TaxKeyOnServer : public ::testing::Test, protected test::TaxKeyObject {
 protected:
  static void SetUpTestSuite() {
    server_ = tsql::odbc::testing::LocalPostgres::start(whyNot_).release();
    if (server_) tsql::Database::open(server_->connectionName())->execute(kTaxKeys);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_) GTEST_SKIP() << "PostgreSQL not reachable: " << whyNot_;
    session::reset();
    session::setBlockSize(3);
    session::openDatabase(server_->connectionName());
    createKeys();
  }
  void TearDown() override {
    releaseKeys();
    session::reset();
  }
  static tsql::odbc::testing::LocalPostgres* server_;
  static std::string whyNot_;
};

tsql::odbc::testing::LocalPostgres* TaxKeyOnServer::server_ = nullptr;
std::string TaxKeyOnServer::whyNot_;

TEST_F(TaxKeyOnServer, TheKeysOfAChartAndTypeAreWalkedInBlocksBothWays) {
  let("wlKr_ID", com::Variant(int32_t{1}));
  let("wbySteuerart", com::Variant(uint8_t{2}));
  EXPECT_EQ(walk("plNr"), (V{8, 9, 19, 94}));
  EXPECT_EQ(keys->plCount(), 4);
  V backward;
  move(action::Last);
  while (!keys->pbBOF()) {
    backward.push_back(com::toLong(get("plID")));
    move(action::Previous);
  }
  EXPECT_EQ(backward, (V{11, 10, 9, 8}));
}

TEST_F(TaxKeyOnServer, TheValuesHaveTheKindsOfTheirColumns) {
  let("wlID", com::Variant(int32_t{10}));
  openSet();
  ASSERT_FALSE(keys->pbNoRecord());
  EXPECT_EQ(get("psBezeichnung").stringValue(), "Vorsteuer innergemeinschaftlich");
  EXPECT_EQ(get("pbySteuerart").type(), com::VarType::Byte);
  EXPECT_EQ(com::toLong(get("pbySteuerart")), 2);
  EXPECT_EQ(get("pdtDatum").type(), com::VarType::Date);
  EXPECT_EQ(get("pdtDatum").dateValue(), com::dateSerial(2021, 7, 1));
  EXPECT_EQ(get("plMitarbeiter").type(), com::VarType::Long);
  EXPECT_EQ(com::toLong(get("plMitarbeiter")), 3);
}

TEST_F(TaxKeyOnServer, AChartsKeysInTheirOrderAndFindingOne) {
  let("wlKr_ID", com::Variant(int32_t{1}));
  EXPECT_EQ(walk("plID"), (V{1, 2, 3, 8, 9, 10, 11}));
  int32_t first = action::First;
  bool read = true;
  std::string condition = "plNr = 19";
  keys->gFind(first, condition, read);
  EXPECT_TRUE(keys->pbMatch());
  EXPECT_EQ(com::toLong(get("plID")), 10);
}

#ifdef OI_BINARY
// oi names the server's database as an installation does; the password comes from the
// environment, and the script's output is the server's rows.
TEST_F(TaxKeyOnServer, OiWalksTheKeysOnTheServer) {
  const auto r = test_support::shell(
      "printf '%s\\n' 'Set keys = CreateObject(\"taxkeydata.OIStSchlClass\")' 'keys.wlKr_ID = 1' "
      "'keys.wbySteuerart = 2' 'keys.gOpenSet True' 'Print keys.plCount' 'Print keys.plNr' "
      "'Execute \"SELECT COUNT(*) AS n FROM tSteuerschluessel\"' | " +
      test_support::quoted(std::string(OI_BINARY)) + " --database " +
      test_support::quoted(server_->connectionName()) + " 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "4\n8\nn\n8\n");
}
#endif

}  // namespace
}  // namespace rowsetcore
