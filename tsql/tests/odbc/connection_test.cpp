// Connecting to a server: where the password comes from and that it shows nowhere, a server
// that is not there, and a connection lost in the middle of a transaction.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "com/error.h"
#include "server_backends.h"
#include "tsql/database.h"

namespace tsql::odbc::testing {
namespace {

constexpr const char* kWrongPassword = "Falsch-Passwort-4711";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The error of opening `name`; fails the test when it opens.
com::Error openError(const std::string& name) {
  try {
    Database::open(name);
  } catch (const com::Error& e) {
    return e;
  }
  ADD_FAILURE() << "opened " << name;
  return com::Error(0, "", "");
}

class ServerConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    pg_ = sharedPostgres(whyNot);
    if (!pg_) GTEST_SKIP() << "PostgreSQL not reachable: " << whyNot;
    folder_ = temporaryFolder("talvex-pw");
  }
  void TearDown() override {
    if (!folder_.empty()) std::system(("rm -rf " + folder_).c_str());
  }
  std::string passwordFile(const std::string& password, mode_t mode) {
    const std::string file = folder_ + "/password";
    std::ofstream(file) << password << "\n";
    ::chmod(file.c_str(), mode);
    return file;
  }
  LocalPostgres* pg_ = nullptr;
  std::string folder_;
};

TEST_F(ServerConnection, AWrongPasswordIsRefusedWithoutShowingIt) {
  ::setenv("TALVEX_TEST_WRONG_PASSWORD", kWrongPassword, 1);
  const com::Error e = openError(replaced(pg_->connectionName(), "PWDENV=TALVEX_TEST_PG_PASSWORD",
                                          "PWDENV=TALVEX_TEST_WRONG_PASSWORD"));
  EXPECT_EQ(e.number(), 4060);
  EXPECT_EQ(e.source(), "tsql");
  EXPECT_NE(e.description().find("Cannot open database \"odbc:"), std::string::npos)
      << e.description();
  EXPECT_NE(e.description().find("password"), std::string::npos) << e.description();
  EXPECT_EQ(e.description().find(kWrongPassword), std::string::npos) << e.description();
}

TEST_F(ServerConnection, APasswordComesFromAFileOnlyItsOwnerMayRead) {
  const std::string base = replaced(pg_->connectionName(), "PWDENV=TALVEX_TEST_PG_PASSWORD", "");
  const std::string file = passwordFile(LocalPostgres::kPassword, 0600);
  auto db = Database::open(base + "PWDFILE=" + file);
  EXPECT_EQ(db->execute("SELECT 7 AS n")[0].rows[0][0], Value::integer(7));
  EXPECT_EQ(db->path().find(LocalPostgres::kPassword), std::string::npos) << db->path();

  ::chmod(file.c_str(), 0644);
  const com::Error e = openError(base + "PWDFILE=" + file);
  EXPECT_EQ(e.number(), 4060);
  EXPECT_NE(e.description().find("chmod 600"), std::string::npos) << e.description();
  EXPECT_EQ(e.description().find(LocalPostgres::kPassword), std::string::npos);

  const com::Error missing = openError(base + "PWDFILE=" + folder_ + "/none");
  EXPECT_EQ(missing.number(), 4060);
  EXPECT_NE(missing.description().find("cannot be read"), std::string::npos);
}

TEST_F(ServerConnection, APasswordInTheNameIsRefused) {
  const com::Error e =
      openError(replaced(pg_->connectionName(), "PWDENV=TALVEX_TEST_PG_PASSWORD", "PWD=Sekret99"));
  EXPECT_EQ(e.number(), 4060);
  EXPECT_NE(e.description().find("PWDFILE"), std::string::npos) << e.description();
  EXPECT_EQ(e.description().find("Sekret99"), std::string::npos) << e.description();
}

TEST_F(ServerConnection, AnUnsetPasswordVariableIsNamed) {
  ::unsetenv("TALVEX_TEST_UNSET");
  const com::Error e =
      openError(replaced(pg_->connectionName(), "TALVEX_TEST_PG_PASSWORD", "TALVEX_TEST_UNSET"));
  EXPECT_EQ(e.number(), 4060);
  EXPECT_NE(e.description().find("TALVEX_TEST_UNSET is not set"), std::string::npos);
}

TEST_F(ServerConnection, NoServerAtTheAddressIsAClearError) {
  const com::Error e = openError(replaced(pg_->connectionName(), pg_->folder(), folder_));
  EXPECT_EQ(e.number(), 4060);
  EXPECT_NE(e.description().find(folder_), std::string::npos) << e.description();
  EXPECT_EQ(e.description().find(LocalPostgres::kPassword), std::string::npos);
}

TEST_F(ServerConnection, ACopyToAFileIsRefusedAndWritesNothing) {
  auto db = Database::open(pg_->connectionName());
  const std::string copy = folder_ + "/copy.sqlite";
  try {
    db->copyTo(copy);
    ADD_FAILURE() << "a server's database was copied to a file";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 5);
    EXPECT_NE(e.description().find("BACKUP DATABASE"), std::string::npos) << e.description();
  }
  EXPECT_NE(::access(copy.c_str(), F_OK), 0);
}

TEST_F(ServerConnection, TheStatementLogHoldsNoPassword) {
  auto db = Database::open(pg_->connectionName());
  const std::string log = folder_ + "/statements.log";
  db->setStatementLog(log);
  db->execute("SELECT 1 AS one");
  EXPECT_THROW(db->execute("SELECT nothing FROM tNowhere"), com::Error);
  db->beginTransaction();
  db->rollback();
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("SELECT 1 AS one"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("error 208"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find(LocalPostgres::kPassword), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(log.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(LostConnection, ATransactionCutOffByTheServerIsReportedAndNothingOfItStays) {
  std::string whyNot;
  auto pg = LocalPostgres::start(whyNot);
  if (!pg) GTEST_SKIP() << "PostgreSQL not reachable: " << whyNot;
  auto db = Database::open(pg->connectionName());
  db->execute("CREATE TABLE tLost (x INT)");
  db->beginTransaction();
  db->execute("INSERT INTO tLost VALUES (1)");
  pg->crash();
  try {
    db->execute("INSERT INTO tLost VALUES (2)");
    db->commit();
    FAIL() << "the lost connection went unnoticed";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.source(), "tsql");
  }
  EXPECT_EQ(db->transactionDepth(), 0);
  try {
    db->execute("SELECT 1 AS one");
    FAIL() << "a lost connection ran a statement";
  } catch (const com::Error& e) {
    EXPECT_NE(e.description().find("is lost"), std::string::npos) << e.description();
  }
  pg->restart();
  auto again = Database::open(pg->connectionName());
  EXPECT_TRUE(again->execute("SELECT x FROM tLost")[0].rows.empty());
}

}  // namespace
}  // namespace tsql::odbc::testing
