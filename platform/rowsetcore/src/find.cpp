// Finds in the open result: the condition names the result's output columns and is written in
// T-SQL; the layer evaluates it for every row of the statement, in the statement's order, and
// the record set counts rows to the match.
#include "com/error.h"
#include "record_set.h"

namespace rowsetcore {

namespace {
constexpr const char* kSource = "rowsetcore.RecordSetClass700";
}  // namespace

int32_t RecordSet::find(int32_t action, const std::string& condition, int32_t current) {
  if (action != action::First && action != action::Last && action != action::Next &&
      action != action::Previous)
    com::raise(com::err::InvalidCall, kSource,
               "Unbekannter Suchcode " + std::to_string(action) + ".");
  const std::string sql = "SELECT CASE WHEN " + condition +
                          " THEN 1 ELSE 0 END AS rowset_match FROM (" +
                          bareStatement(open().statement()) + ") AS rowset_find";
  auto cursor = db_->openCursor(sql);
  int32_t row = 0, found = 0;
  while (cursor->step()) {
    ++row;
    const tsql::Value& v = cursor->value(0);
    if (v.kind != tsql::Value::Kind::Integer || v.i != 1) continue;
    if (action == action::First || (action == action::Next && row > current)) return row;
    if (action == action::Previous && row >= current) break;
    found = row;  // Last and Previous keep the latest match
  }
  return action == action::Last || action == action::Previous ? found : 0;
}

}  // namespace rowsetcore
