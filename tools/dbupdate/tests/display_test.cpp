#include "display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace dbupdate {
namespace {

// Captures what a display writes.
class Captured {
 public:
  Captured() : file_(std::tmpfile()) {}
  ~Captured() { std::fclose(file_); }
  std::FILE* file() { return file_; }
  std::string text() {
    std::fflush(file_);
    std::rewind(file_);
    std::string out;
    for (int c; (c = std::fgetc(file_)) != EOF;) out += static_cast<char>(c);
    return out;
  }

 private:
  std::FILE* file_;
};

void reportOneBuild(Display& d) {
  d.information("Aktualisierung auf Build '21.02.3'");
  d.detail("");
  d.startRange(2);
  d.detail("Aktualisiere Tabellen - tEMVAuftragswesen");
  d.step();
  d.detail("");
  d.step();
  d.logEntry("Datenbankupdate", "Datenbankupdate '21.02.3' abgeschlossen - 2 Aufgaben", "--> OK",
             0.5);
  d.finish();
}

TEST(Display, PlainLinesWhenNoTerminalIsThere) {
  Captured out;
  auto d = makePlainDisplay(out.file());
  reportOneBuild(*d);
  EXPECT_EQ(
      out.text(),
      "Aktualisierung auf Build '21.02.3'\n"
      "  Aktualisiere Tabellen - tEMVAuftragswesen\n"
      "  --> OK Datenbankupdate: Datenbankupdate '21.02.3' abgeschlossen - 2 Aufgaben (0.500 s)\n");
}

TEST(Display, OnATerminalOneStatusLineIsRedrawnAndLogEntriesStayAboveIt) {
  Captured out;
  auto d = makeTerminalDisplay(out.file(), 140);
  reportOneBuild(*d);
  const std::string text = out.text();
  EXPECT_NE(text.find("\r\033[K[##########----------]   1/2   Aktualisierung auf Build '21.02.3' - "
                      "Aktualisiere Tabellen - tEMVAuftragswesen"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\033[K--> OK Datenbankupdate: Datenbankupdate '21.02.3' abgeschlossen - 2 "
                      "Aufgaben (0.500 s)\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with("\r\033[K")) << text;  // the status line is gone at the end
}

TEST(Display, LinesAreCutToTheWidthOnCharacterBoundaries) {
  EXPECT_EQ(fitToWidth("Prüfung", 10), "Prüfung");
  EXPECT_EQ(fitToWidth("Prüfungsergebnis", 5), "Prüf…");
  EXPECT_EQ(fitToWidth("äöü", 2), "ä…");
  EXPECT_EQ(fitToWidth("abc", 0), "");
}

// At 80 columns the statement counter of a script stays whole; the information line gives way.
TEST(Display, TheStatusLineKeepsTheDetailAt80Columns) {
  const std::string info = "Aktualisierung auf Build '21.02.22'";
  const std::string detail = "SQL-Update 210222 (Statement 24 von 29)";
  const std::string line = statusLine(24, 31, info, detail, 79);
  EXPECT_EQ(line,
            "[#######---]  24/31  Aktualisierung … - SQL-Update 210222 (Statement 24 von 29)");
  EXPECT_EQ(fitToWidth(line, 79), line) << "79 characters at most";
  EXPECT_EQ(statusLine(1, 2, "Build 3", "kurz", 79), "[#####-----]   1/2   Build 3 - kurz");
  EXPECT_EQ(statusLine(1, 2, info, detail, 139),
            "[##########----------]   1/2   " + info + " - " + detail);
}

TEST(Display, ProgressBar) {
  EXPECT_EQ(progressBar(0, 8, 8), "[--------]");
  EXPECT_EQ(progressBar(3, 8, 8), "[###-----]");
  EXPECT_EQ(progressBar(8, 8, 8), "[########]");
  EXPECT_EQ(progressBar(0, 0, 4), "[----]");
}

}  // namespace
}  // namespace dbupdate

namespace dbupdate {
namespace {

TEST(Display, AfterTheRunMessagesStandAloneOnATerminal) {
  Captured out;
  auto d = makeTerminalDisplay(out.file(), 140);
  reportOneBuild(*d);
  const size_t before = out.text().size();
  d->message("Updated from 21.01.0 to 21.02.3");
  EXPECT_EQ(out.text().substr(before), "Updated from 21.01.0 to 21.02.3\n");
}

}  // namespace
}  // namespace dbupdate
