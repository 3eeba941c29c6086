// FOR XML RAW and AUTO in their simple forms, with SQL Server's output: a row as an element with
// the columns as attributes (NULLs left out, values escaped), RAW('name'), ROOT, ELEMENTS, and
// AUTO naming each row by its table or alias.
#include "test_support.h"

namespace tsql::testing {
namespace {

const char* kTable =
    "CREATE TABLE Job (Id INT, Name NVARCHAR(30), Due DATETIME)\n"
    "INSERT INTO Job VALUES (1, N'Bericht \"A\" & <B>', '01.07.2021 10:30'), (2, NULL, NULL)";

struct XmlCase {
  const char* query;
  const char* xml;  // SQL Server's answer ("NULL" for no rows)
};

void PrintTo(const XmlCase& c, std::ostream* os) { *os << c.query; }

const XmlCase kCases[] = {
    {"SELECT Id, Name, Due FROM Job ORDER BY Id FOR XML RAW",
     "<row Id=\"1\" Name=\"Bericht &quot;A&quot; &amp; &lt;B&gt;\" "
     "Due=\"2021-07-01T10:30:00\"/><row Id=\"2\"/>"},
    {"SELECT Id AS JobId FROM Job ORDER BY Id FOR XML RAW('Auftrag'), ROOT('Auftraege')",
     "<Auftraege><Auftrag JobId=\"1\"/><Auftrag JobId=\"2\"/></Auftraege>"},
    {"SELECT Id, Name FROM Job WHERE Id = 2 FOR XML RAW, ELEMENTS", "<row><Id>2</Id></row>"},
    {"SELECT Id FROM Job ORDER BY Id FOR XML AUTO", "<Job Id=\"1\"/><Job Id=\"2\"/>"},
    {"SELECT j.Id FROM Job j WHERE j.Id = 1 FOR XML AUTO", "<j Id=\"1\"/>"},
    {"SELECT Id, Name FROM Job WHERE Id = 1 FOR XML AUTO, ELEMENTS",
     "<Job><Id>1</Id><Name>Bericht \"A\" &amp; &lt;B&gt;</Name></Job>"},
    {"SELECT Id FROM Job WHERE Id = 9 FOR XML RAW", "NULL"},
};

class ForXmlModes : public ::testing::TestWithParam<XmlCase> {};

TEST_P(ForXmlModes, WriteWhatSqlServerWrites) {
  auto db = Database::open(":memory:");
  db->execute(kTable);
  auto r = db->execute(GetParam().query);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].columns.at(0).name, "XML_F52E2B61-18A1-11d1-B105-00805F49916B");
  EXPECT_EQ(cells(r[0]), (Rows{{GetParam().xml}}));
}

INSTANTIATE_TEST_SUITE_P(RawAndAuto, ForXmlModes, ::testing::ValuesIn(kCases));

TEST(ForXmlModesRefused, FormsBeyondTheSimpleOnesSaySo) {
  auto db = Database::open(":memory:");
  db->execute(kTable + std::string("\nCREATE TABLE Step (JobId INT, No INT)"));
  for (const char* q : {"SELECT Id FROM Job FOR XML EXPLICIT",
                        "SELECT j.Id, s.No FROM Job j JOIN Step s ON s.JobId = j.Id FOR XML AUTO"})
    EXPECT_EQ(errorOf(*db, q).number(), 102) << q;
  EXPECT_EQ(errorOf(*db, "SELECT Id + 1 FROM Job FOR XML RAW").number(), 6850);
}

}  // namespace
}  // namespace tsql::testing
