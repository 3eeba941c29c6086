#include "update_log.h"

#include <gtest/gtest.h>

#include <regex>

#include "com/error.h"
#include "sqlite_file.h"
#include "test_folder.h"

namespace dbupdate {
namespace {

const std::string kTime = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})";

TEST(UpdateLog, EntriesAreTimeSourceTextMarkerAndTheTimeABuildTook) {
  TestFolder folder;
  const auto file = folder.path() / "demo.update.log";
  {
    UpdateLog log(file);
    log.beginRun("database demo.sqlite, version 21.01.0");
    log.entry("Datenbankupdate", "Datenbankupdate '21.02.1' abgeschlossen - 8 Aufgaben", "--> OK",
              0.25);
    log.entry("CDBUpdate_SQL.gUpdateBuild(210201)",
              "#WARNUNG#Fehler: x; Statement: UPDATE STATISTICS a\r\nWITH FULLSCAN", "--> WARNUNG");
    log.endRun("Updated from 21.01.0 to 21.02.1");
  }
  const std::string text = fileBytes(file);
  const std::regex expected("# dbupdate " + kTime + ": database demo.sqlite, version 21.01.0\n" +
                            kTime +
                            "\tDatenbankupdate\tDatenbankupdate '21.02.1' abgeschlossen - 8 "
                            "Aufgaben\t--> OK\ttook 0.250 s\n" +
                            kTime +
                            "\tCDBUpdate_SQL.gUpdateBuild\\(210201\\)\t#WARNUNG#Fehler: x; "
                            "Statement: UPDATE STATISTICS a\t--> WARNUNG\n"
                            "\tWITH FULLSCAN\n"
                            "# end " +
                            kTime + ": Updated from 21.01.0 to 21.02.1\n");
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST(UpdateLog, AFailureGivesNumberSourceAndDescription) {
  TestFolder folder;
  const auto file = folder.path() / "u.log";
  {
    UpdateLog log(file);
    log.error(
        "Update failed: Aktualisierung auf Build '21.02.3'",
        com::Error(50001, "mImportSQLScripts\r\ndbpatch2102.CDBUpdate_SQL.gUpdateBuild(210203)",
                   "Fehler bei gUpdateBuild(210203): kaputt\r\n Statement: INSERT x\r\n"),
        0.5);
  }
  const std::string text = fileBytes(file);
  const std::regex expected(
      kTime +
      "\tdbupdate\tUpdate failed: Aktualisierung auf Build '21.02.3'\t--> FEHLER\ttook 0.500 s\n"
      "\tNumber: 50001\n"
      "\tSource: mImportSQLScripts\n"
      "\t        dbpatch2102.CDBUpdate_SQL.gUpdateBuild\\(210203\\)\n"
      "\tDescription: Fehler bei gUpdateBuild\\(210203\\): kaputt\n"
      "\t              Statement: INSERT x\n");
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST(UpdateLog, RunsAreAppended) {
  TestFolder folder;
  const auto file = folder.path() / "u.log";
  { UpdateLog(file).endRun("one"); }
  { UpdateLog(file).endRun("two"); }
  const std::string text = fileBytes(file);
  EXPECT_NE(text.find(": one\n"), std::string::npos);
  EXPECT_NE(text.find(": two\n"), std::string::npos);
}

TEST(UpdateLog, AnUnwritablePlaceIsAClearError) {
  TestFolder folder;
  EXPECT_THROW(UpdateLog(folder.path() / "no" / "such" / "u.log"), std::runtime_error);
}

}  // namespace
}  // namespace dbupdate
