// Fuzz target of the T-SQL layer: the input translated as one statement, then run as a batch on
// an in-memory database with a small schema. One database serves the whole process: each input
// runs inside a transaction that is rolled back afterwards, so that the next input finds the same
// rows and every finding replays from its input alone; an input that ends that transaction
// itself or changes a setting of the session gets a fresh database after it. com::Error is the
// layer's answer to bad input.
#include <algorithm>
#include <memory>
#include <string>

#include "com/error.h"
#include "fuzz_targets.h"
#include "tsql/database.h"

namespace fuzz {
namespace {

const char* const kSchema = R"(
CREATE TABLE dbo.Land (La_Id INT IDENTITY(1,1) NOT NULL PRIMARY KEY, La_Name NVARCHAR(50) NOT NULL,
  La_Kurz CHAR(3) NULL, Datum DATETIME NULL DEFAULT GETDATE(), Betrag MONEY NULL, Aktiv BIT NOT NULL DEFAULT 1)
CREATE TABLE dbo.Satz (Sa_Id INT NOT NULL PRIMARY KEY, Sa_La_Id INT NULL REFERENCES dbo.Land (La_Id),
  Sa_Wert DECIMAL(9,2) NULL, Sa_Text VARCHAR(MAX) NULL)
INSERT INTO dbo.Land (La_Name, La_Kurz, Betrag) VALUES (N'Österreich', 'AT', 1.5)
INSERT INTO dbo.Land (La_Name, La_Kurz, Datum) VALUES ('Deutschland', 'DE', '01.07.2021')
INSERT INTO dbo.Satz VALUES (1, 1, 19.00, 'Regelsatz'), (2, 2, 7.00, NULL)
)";

// Bounds on one input's work, so that a query that is merely big (a recursive CTE without end, a
// cross join of cross joins) ends in an error instead of being reported as a hang.
constexpr int64_t kMaxSteps = 20'000'000;  // steps of the database's work for the whole input
constexpr int kMaxValueLength = 1 << 20;   // bytes of one text or blob

// WHILE and GOTO loops run in the layer's interpreter, outside SQLite's step count: a loop that
// never ends is correct behaviour, not a finding. Such inputs are only parsed, never run.
bool mayLoop(const std::string& upper) {
  return upper.find("WHILE") != std::string::npos || upper.find("GOTO") != std::string::npos ||
         upper.find("WAITFOR") != std::string::npos;
}

// Settings of the session outlive a rollback.
bool maySetSession(const std::string& upper) {
  for (const char* setting : {"DATEFORMAT", "DATEFIRST", "LANGUAGE", "IDENTITY_INSERT", "NOCOUNT"})
    if (upper.find(setting) != std::string::npos) return true;
  return false;
}

std::shared_ptr<tsql::Database> smallDatabase() {
  auto db = tsql::Database::open(":memory:");
  db->setMessageHandler([](const std::string&) {});
  db->execute(kSchema);
  return db;
}

std::shared_ptr<tsql::Database>& processDatabase() {
  static std::shared_ptr<tsql::Database> db;
  if (!db) db = smallDatabase();
  return db;
}

}  // namespace

void tsqlBatch(std::string_view input) {
  std::string upper(input);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  });
  auto& db = processDatabase();
  db->limitWork(kMaxValueLength, kMaxSteps);  // the whole budget for this input
  db->beginTransaction();
  try {
    try {
      std::string sql = db->translate(input);
      require(!sql.empty(), "translate gave an empty statement");
    } catch (const com::Error&) {
    }
    if (!mayLoop(upper)) {
      try {
        db->execute(input);
      } catch (const com::Error&) {
      }
    }
  } catch (...) {
    db.reset();  // a finding: the next input starts afresh
    throw;
  }
  bool fresh = db->transactionDepth() == 0 || maySetSession(upper);
  if (!fresh) {
    try {
      db->rollback();
    } catch (const com::Error&) {
      fresh = true;
    }
  }
  if (fresh) db.reset();
}

}  // namespace fuzz
