// WAITFOR between retries: DELAY waits at least the time given (a text or a variable); a text
// that is no time of day is refused with 148 before anything waits.
#include <chrono>

#include "test_support.h"

namespace tsql::testing {
namespace {

TEST(Waitfor, DelayWaitsTheTimeGiven) {
  auto db = Database::open(":memory:");
  auto begin = std::chrono::steady_clock::now();
  auto r = db->execute(
      "DECLARE @d NVARCHAR(12) = '00:00:00.150' WAITFOR DELAY '00:00:00.100' WAITFOR DELAY @d "
      "SELECT 1");
  auto waited = std::chrono::steady_clock::now() - begin;
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_EQ(cells(r.back()), (Rows{{"1"}}));
}

TEST(Waitfor, NoTimeOfDayIsRefused) {
  auto db = Database::open(":memory:");
  for (const char* bad : {"'morgen'", "'25:00'", "'00:61:00'", "'1:2:3:4'", "''"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(errorOf(*db, std::string("WAITFOR DELAY ") + bad).number(), 148);
  }
  EXPECT_NE(errorOf(*db, "WAITFOR TIME '24:00'")
                .description()
                .find("Incorrect time syntax in time string '24:00' used with WAITFOR."),
            std::string::npos);
  EXPECT_EQ(errorOf(*db, "WAITFOR (RECEIVE * FROM q)").number(), 102);
}

}  // namespace
}  // namespace tsql::testing
