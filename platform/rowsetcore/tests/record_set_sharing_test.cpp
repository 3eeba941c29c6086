// Edits of a record set while another program works on the same database file: an update or
// delete of a row that the other program changed since it was read fails and writes nothing,
// and a row edited by this program alone may be edited again and again. The other program is a
// real process (oi) on the file. Several forked programs insert at once, with sets open and
// inside transactions, and lose no row.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "record_set_fixture.h"

namespace rowsetcore::testing {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kChanged = -2147217864;
const std::string kKey =
    "SELECT Stschl_Id AS plID, Stschl_Bezeichnung AS psBezeichnung, Stschl_Mitarbeiter AS "
    "plMitarbeiter FROM tSteuerschluessel WHERE Stschl_Id = 5";

class SharedFileDatabase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // a folder per process: ctest runs the tests of the suite at the same time
    dir_ = fs::path(::testing::TempDir()) / ("rowsetcore_sharing_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    session::reset();
    session::createDatabase(template_().string(), true);
    session::reset();
  }
  void SetUp() override {
    session::reset();
    fs::remove(file(), ignored_);
    fs::copy_file(template_(), file());
    session::openDatabase(file().string());
    rs = com::createAs<RecordSetClass700>(kRecordSetProgId);
  }
  void TearDown() override {
    rs.reset();
    session::reset();
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static fs::path template_() { return dir_ / "template.sqlite"; }
  static fs::path file() { return dir_ / "shared.sqlite"; }

  // Another program writes to the database and ends.
  void otherProgramRuns(const std::string& statement) {
    const fs::path script = dir_ / "other.oi";
    std::ofstream(script) << "Execute \"" << statement << "\"\n";
    const std::string command = std::string("'") + OI_BINARY + "' --database '" + file().string() +
                                "' '" + script.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  int32_t open(std::string sql) {
    bool read = true;
    int32_t bound = 0;
    return rs->glOpen(sql, rows, read, bound, nullptr);
  }
  int32_t update() {
    int32_t row = 0;
    return rs->glUpdate(rows, row);
  }
  void set(int32_t c, com::Variant v) { rows.array().at({c, 0}) = std::move(v); }
  std::vector<std::string> stored() {
    auto r = session::database()->execute(
        "SELECT Stschl_Bezeichnung, Stschl_Mitarbeiter FROM tSteuerschluessel WHERE Stschl_Id = 5");
    if (r.empty() || r[0].rows.empty()) return {};
    return {r[0].rows[0][0].text, std::to_string(r[0].rows[0][1].i)};
  }

  // `count` programs (forked processes) each open the file and run `program` with their number;
  // every one must end without an error. Then the rows of table Eintrag, all and distinct.
  std::pair<int64_t, int64_t> programsInsert(int count, const std::function<void(int)>& program) {
    session::database()->execute(
        "CREATE TABLE Eintrag (Ein_Id INT IDENTITY PRIMARY KEY, Ein_Text NVARCHAR(40) NOT NULL)");
    rs.reset();
    session::reset();  // the programs open the file themselves
    std::vector<pid_t> programs;
    for (int p = 0; p < count; ++p) {
      const pid_t pid = fork();
      EXPECT_GE(pid, 0);
      if (pid > 0) {
        programs.push_back(pid);
        continue;
      }
      int status = 0;
      try {
        session::openDatabase(file().string());
        program(p);
      } catch (const com::Error& e) {
        std::fprintf(stderr, "program %d: %d %s\n", p, e.number(), e.description().c_str());
        status = 1;
      }
      std::fflush(stderr);
      _exit(status);
    }
    for (pid_t pid : programs) {
      int status = 0;
      EXPECT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "program " << pid;
    }
    session::openDatabase(file().string());
    auto n = session::database()->execute("SELECT COUNT(*), COUNT(DISTINCT Ein_Text) FROM Eintrag");
    return {n[0].rows[0][0].i, n[0].rows[0][1].i};
  }
  static inline const std::string kNoEntry =
      "SELECT Ein_Id AS plID, Ein_Text AS psText FROM Eintrag WHERE Ein_Id = -1";

  std::shared_ptr<RecordSetClass700> rs;
  com::Variant rows;
  static fs::path dir_;
  std::error_code ignored_;
};

fs::path SharedFileDatabase::dir_;

TEST_F(SharedFileDatabase, AnUpdateOverAnotherProgramsChangeFailsAndWritesNothing) {
  ASSERT_EQ(open(kKey), status::Current);
  const std::string description = com::toString(rows.array().at({1, 0}));
  otherProgramRuns("UPDATE tSteuerschluessel SET Stschl_Mitarbeiter = 4711 WHERE Stschl_Id = 5");
  set(1, com::Variant("von A geändert"));
  com::Error e = com::testing::caught([&] { update(); });
  EXPECT_EQ(e.number(), kChanged);
  EXPECT_EQ(e.description(),
            "Row cannot be located for updating. Some values may have been changed since it was "
            "last read.");
  EXPECT_EQ(stored(), (std::vector<std::string>{description, "4711"}));
  // the delete of the changed row is refused the same way
  int32_t key = 5;
  EXPECT_EQ(com::testing::errorNumberOf([&] { rs->gDeleteByID(key); }), kChanged);
  EXPECT_EQ(stored(), (std::vector<std::string>{description, "4711"}));
  // read again, the edit goes through, and the other program's value stays
  ASSERT_EQ(open(kKey), status::Current);
  set(1, com::Variant("von A geändert"));
  EXPECT_EQ(update(), status::Current);
  EXPECT_EQ(stored(), (std::vector<std::string>{"von A geändert", "4711"}));
}

TEST_F(SharedFileDatabase, ARowEditedByThisProgramAloneIsEditedAgainAndDeleted) {
  ASSERT_EQ(open(kKey), status::Current);
  for (const char* text : {"erste Änderung", "zweite Änderung", "dritte Änderung"}) {
    set(1, com::Variant(text));
    EXPECT_EQ(update(), status::Current) << text;
    EXPECT_EQ(stored()[0], text);
  }
  set(2, com::Variant(int32_t(12)));
  EXPECT_EQ(update(), status::Current);
  EXPECT_EQ(stored(), (std::vector<std::string>{"dritte Änderung", "12"}));
  otherProgramRuns("UPDATE tSteuerschluessel SET Stschl_Bezeichnung = 'von B' WHERE Stschl_Id = 5");
  int32_t key = 5;
  EXPECT_EQ(com::testing::errorNumberOf([&] { rs->gDeleteByID(key); }), kChanged);
  session::database()->execute("DELETE FROM Steuersatz WHERE Stschl_ID = 5");  // its rates
  ASSERT_EQ(open(kKey), status::Current);
  EXPECT_NO_THROW(rs->gDeleteByID(key));
  EXPECT_EQ(stored(), std::vector<std::string>{});
  // a key that is gone is told as such
  EXPECT_EQ(com::testing::errorNumberOf([&] { update(); }), 3021);
}

// Several programs insert while each holds a set open and partly read: a reader's statement
// that stands inside its rows must not make the writes of its own program fail once another
// program has written.
TEST_F(SharedFileDatabase, ProgramsReadingAnOpenSetInsertWithoutAnError) {
  constexpr int kPrograms = 4, kInserts = 25;
  const auto [all, distinct] = programsInsert(kPrograms, [](int p) {
    session::setBlockSize(3);
    auto reader = com::createAs<RecordSetClass700>(kRecordSetProgId);
    auto writer = com::createAs<RecordSetClass700>(kRecordSetProgId);
    std::string states = kStates, none = kNoEntry;
    com::Variant readRows, rows;
    bool read = true;
    int32_t bound = 0, next = action::Next;
    reader->glOpen(states, readRows, read, bound, nullptr);  // 3 of 16 rows read
    for (int i = 0; i < kInserts; ++i) {
      writer->glOpen(none, rows, read, bound, nullptr);
      rows.array().at({1, 0}) = com::Variant("P" + std::to_string(p) + "-" + std::to_string(i));
      int32_t row = 0;
      writer->glInsert(rows, row);
      if (i % 5 == 4 && reader->glMove(next, readRows, read) != status::Current)
        reader->glOpen(states, readRows, read, bound, nullptr);
    }
  });
  EXPECT_EQ(all, kPrograms * kInserts);
  EXPECT_EQ(distinct, kPrograms * kInserts);
}

// Several programs each insert inside their own data-object transactions, reading before they
// write: a transaction takes the write lock at its begin, waiting for the others, so that no
// write inside it fails because another program committed after it had read.
TEST_F(SharedFileDatabase, ProgramsWritingInTransactionsAfterReadingLoseNoRow) {
  constexpr int kPrograms = 5, kTransactions = 8, kInsertsEach = 4;
  const auto [all, distinct] = programsInsert(kPrograms, [](int p) {
    auto reader = com::createAs<RecordSetClass700>(kRecordSetProgId);
    auto writer = com::createAs<RecordSetClass700>(kRecordSetProgId);
    std::string entries = "SELECT Ein_Id AS plID, Ein_Text AS psText FROM Eintrag ORDER BY Ein_Id",
                none = kNoEntry;
    com::Variant readRows, rows;
    bool read = true;
    int32_t bound = 0, begin = transaction::Begin, commit = transaction::Commit;
    for (int t = 0; t < kTransactions; ++t) {
      writer->gbTransaction(begin);
      reader->glOpen(entries, readRows, read, bound, nullptr);  // what the others committed
      for (int i = 0; i < kInsertsEach; ++i) {
        writer->glOpen(none, rows, read, bound, nullptr);
        rows.array().at({1, 0}) = com::Variant("P" + std::to_string(p) + "-" + std::to_string(t) +
                                               "-" + std::to_string(i));
        int32_t row = 0;
        writer->glInsert(rows, row);
      }
      writer->gbTransaction(commit);
    }
  });
  EXPECT_EQ(all, kPrograms * kTransactions * kInsertsEach);
  EXPECT_EQ(distinct, kPrograms * kTransactions * kInsertsEach);
}

}  // namespace
}  // namespace rowsetcore::testing
