// The trace object: the flag word of the process settings, lines to the trace file or, when
// none is set, to standard error.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

#include "services.h"
#include "session/session.h"

namespace rowsetcore {

namespace {

// One line per call: a statement inside the text keeps its words, not its line breaks.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

std::string timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
  return buf;
}

}  // namespace

void TraceObject::gTrace(int32_t& lLevel, std::string& sSource, std::string& sText) {
  static std::mutex mutex;
  const std::string line =
      timestamp() + " [" + std::to_string(lLevel) + "] " + sSource + ": " + oneLine(sText) + "\n";
  std::lock_guard lock(mutex);
  const std::string file = session::traceFile();
  if (file.empty()) {
    std::cerr << line << std::flush;
    return;
  }
  std::ofstream out(file, std::ios::app);
  if (!out)
    com::raise(com::err::FileNotFound, "rowsetcore.Trace",
               "Die Protokolldatei " + file + " ist nicht beschreibbar.");
  out << line;
}

int32_t TraceObject::plTraceFlags() { return session::traceFlags(); }

}  // namespace rowsetcore
