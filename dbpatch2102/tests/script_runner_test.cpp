#include "script_runner.h"

#include <gtest/gtest.h>

#include "recording_host.h"

namespace dbpatch {
namespace {

using testing::RecordingHost;

class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunnerTest() { runner.poDBU(host.db); }

  std::vector<std::string> executed() const {
    std::vector<std::string> out;
    for (const auto& c : host.log->named("gExecute")) out.push_back(c.args[0].stringValue());
    return out;
  }
  std::vector<std::string> collected() const {
    const auto* c = runner.poStatementsCollection();
    return c ? *c : std::vector<std::string>{};
  }

  RecordingHost host;
  CScriptRunner runner;
  std::string message;
};

const std::string kScript = "A\r\nGO\r\nB\r\nGO\r\nC";

TEST_F(ScriptRunnerTest, RunsEachStatementAtOnceWithoutCollecting) {
  EXPECT_TRUE(runner.gbStart(kScript, false, message));
  EXPECT_EQ(executed(), (std::vector<std::string>{"A\r\n", "B\r\n", "C"}));
  EXPECT_EQ(runner.poStatementsCollection(), nullptr);
  EXPECT_EQ(message, "");
}

TEST_F(ScriptRunnerTest, CountingPassCollectsEveryStatementAndRunsNothing) {
  runner.pbSaveStatementsInCollection(true);
  runner.gbStart(kScript, true, message);
  EXPECT_TRUE(executed().empty());
  EXPECT_EQ(collected(), (std::vector<std::string>{"A\r\n", "B\r\n", "C"}));
}

TEST_F(ScriptRunnerTest, LaterScriptsAppendUntilTheCollectionIsReset) {
  runner.pbSaveStatementsInCollection(true);
  runner.gbStart("A\r\nGO", true, message);
  runner.gbStart("B\r\nGO", true, message);
  EXPECT_EQ(collected(), (std::vector<std::string>{"A\r\n", "B\r\n"}));
  runner.gResetStatementsCollection();
  EXPECT_EQ(runner.poStatementsCollection(), nullptr);
}

TEST_F(ScriptRunnerTest, FailedStatementStopsTheSplitAndRaisesWithContext) {
  runner.pbSaveStatementsInCollection(true);
  host.db->failOn("gExecute", 208, "Ungültiger Objektname", "B");
  try {
    runner.gbStart(kScript, false, message);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 208);
    EXPECT_EQ(e.description(), "Ungültiger Objektname");
    EXPECT_EQ(e.source(),
              "002100020000|dbpatch2102|DBUDatabase\r\ndbpatch2102.CScriptRunner.gbStart");
  }
  EXPECT_EQ(executed(), (std::vector<std::string>{"A\r\n", "B\r\n"}));
  EXPECT_EQ(collected(), std::vector<std::string>{"A\r\n"});
}

TEST_F(ScriptRunnerTest, FailedDboCheckIsAMessageNotAnError) {
  runner.pbSaveStatementsInCollection(true);
  EXPECT_FALSE(runner.gbStart("A\r\nGO\r\nCREATE VIEW v AS SELECT 1\r\nGO\r\nB", false, message));
  EXPECT_EQ(message, "In der Zeile \r\nCREATE VIEW v AS SELECT 1\r\nfehlt die DBO-Angabe!\r\n");
  EXPECT_EQ(executed(), std::vector<std::string>{"A\r\n"});
  EXPECT_EQ(collected(), std::vector<std::string>{"A\r\n"});
}

TEST_F(ScriptRunnerTest, SingleStatementOutcomes) {
  runner.pbSaveStatementsInCollection(true);
  runner.gbStart("UPDATE t SET a = 1\r\nGO\r\n  update statistics t  \r\nGO\r\nSELECT 0\r\nGO",
                 true, message);

  EXPECT_TRUE(runner.gbStartSingleScriptFromCollection(1, message));
  EXPECT_EQ(message, "");

  // The error of an empty command text counts as success.
  host.db->failOn("gExecute", static_cast<int32_t>(0x80040E0C), "leerer Befehl", "SET a", 1);
  message = "alt";
  EXPECT_TRUE(runner.gbStartSingleScriptFromCollection(1, message));
  EXPECT_EQ(message, "");

  // A failing statistics statement succeeds with a warning text holding the trimmed statement.
  host.db->failOn("gExecute", 1205, "Deadlock", "statistics", 1);
  EXPECT_TRUE(runner.gbStartSingleScriptFromCollection(2, message));
  EXPECT_EQ(message, "Fehler: Deadlock; Fehlernummer: 1205; Statement: update statistics t  \r\n");

  host.db->failOn("gExecute", 547, "Konflikt", "SELECT 0", 1);
  EXPECT_FALSE(runner.gbStartSingleScriptFromCollection(3, message));
  EXPECT_EQ(message, "Fehler: Konflikt; Fehlernummer: 547");
}

TEST_F(ScriptRunnerTest, SingleStatementThatDoesNotExist) {
  message = "alt";
  EXPECT_FALSE(runner.gbStartSingleScriptFromCollection(1, message));  // nothing collected
  EXPECT_EQ(message, "");
  runner.pbSaveStatementsInCollection(true);
  runner.gbStart("A", true, message);
  EXPECT_FALSE(runner.gbStartSingleScriptFromCollection(2, message));
  EXPECT_EQ(message, "");
  EXPECT_FALSE(runner.gbStartSingleScriptFromCollection(0, message));
  EXPECT_EQ(message, "Fehler: Subscript out of range; Fehlernummer: 9");
  EXPECT_TRUE(executed().empty());
}

TEST_F(ScriptRunnerTest, MemberTableReachesTheRunnerByName) {
  com::letProperty(runner, "pbSaveStatementsInCollection", com::Variant(true));
  std::vector<com::Variant> start{com::Variant("A\r\nGO\r\nB"), com::Variant(true),
                                  com::Variant("")};
  com::call(runner, "gbStart", start);
  const com::Variant c = com::getProperty(runner, "poStatementsCollection");
  ASSERT_TRUE(c.isArray());
  EXPECT_EQ(c.array().lbound(), 1);
  EXPECT_EQ(c.array().at({2}).stringValue(), "B");
}

}  // namespace
}  // namespace dbpatch
