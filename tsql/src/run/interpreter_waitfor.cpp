// WAITFOR DELAY waits the given time; WAITFOR TIME waits until the next time the clock shows the
// given time of day (local time). A text that is no time of day raises 148, as SQL Server does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "functions/builtins.h"
#include "run/interpreter.h"
#include "support/errors.h"

namespace tsql::detail {

namespace {

// "hh:mm[:ss[.fff]]" -> milliseconds since midnight; false when it is no time of day.
bool timeOfDay(const std::string& text, int64_t& ms) {
  int h = 0, m = 0, sec = 0, frac = 0, used = 0;
  char fracText[8] = "";
  std::string t = text;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  int n = std::sscanf(t.c_str(), "%2d:%2d%n", &h, &m, &used);
  if (n < 2) return false;
  size_t pos = static_cast<size_t>(used);
  if (pos < t.size() && t[pos] == ':') {
    int more = 0;
    if (std::sscanf(t.c_str() + pos, ":%2d%n", &sec, &more) < 1) return false;
    pos += static_cast<size_t>(more);
    if (pos < t.size() && t[pos] == '.') {
      if (std::sscanf(t.c_str() + pos, ".%3[0-9]%n", fracText, &more) < 1) return false;
      pos += static_cast<size_t>(more);
      std::string f = fracText;
      while (f.size() < 3) f += '0';
      frac = std::stoi(f);
    }
  }
  if (pos != t.size() || h > 23 || m > 59 || sec > 59) return false;
  ms = ((h * 60 + m) * 60 + sec) * 1000LL + frac;
  return true;
}

}  // namespace

void Interpreter::runWaitfor(const Statement& s, Frame& frame) {
  Value v = evaluate(*s.expr, frame);
  std::string text = v.isNull() ? std::string() : numberText(v);
  int64_t ms = 0;
  if (!timeOfDay(text, ms))
    throwSql(148, "Incorrect time syntax in time string '" + text + "' used with WAITFOR.");
  if (s.option == "TIME") {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int64_t nowMs = ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000LL;
    ms = ms >= nowMs ? ms - nowMs : ms + 24LL * 3600 * 1000 - nowMs;
  }
  // in short naps, so that a stop of the batch ends the wait
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (auto now = std::chrono::steady_clock::now(); now < until;
       now = std::chrono::steady_clock::now()) {
    db_.checkStop();
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(50)));
  }
  db_.rowCount = 0;
}

}  // namespace tsql::detail
