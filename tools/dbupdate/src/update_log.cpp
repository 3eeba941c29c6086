#include "update_log.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "com/error.h"

namespace dbupdate {

namespace {

// The lines of a text, CR LF and LF both ending a line; a line break at the end (a statement
// from a script keeps its own) opens no further line.
std::vector<std::string_view> linesOf(std::string_view text) {
  while (text.ends_with('\n')) text.remove_suffix(text.ends_with("\r\n") ? 2 : 1);
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view line =
        text.substr(start, nl == std::string_view::npos ? text.npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// A field that must stay on one line: its line breaks become blanks, tabs too.
std::string oneLine(std::string_view text) {
  std::string out;
  for (auto line : linesOf(text)) {
    if (!out.empty()) out += ' ';
    out += line;
  }
  for (char& c : out)
    if (c == '\t') c = ' ';
  return out;
}

}  // namespace

std::string withLineBreaks(std::string_view text, std::string_view indent) {
  std::string out;
  for (auto line : linesOf(text)) {
    if (!out.empty()) out += "\n" + std::string(indent);
    out += line;
  }
  return out;
}

std::string localTimeText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::string secondsText(double seconds) { return fmt::format("{:.3f} s", seconds); }

UpdateLog::UpdateLog(const std::filesystem::path& file) : path_(file) {
  {
    // an SQLite file named by mistake: appending text would damage it
    std::ifstream existing(file, std::ios::binary);
    char head[16] = {};
    if (existing.read(head, sizeof head) && std::memcmp(head, "SQLite format 3", 16) == 0)
      throw std::runtime_error("the update log " + file.string() +
                               " is a database file; name another file with --log");
  }
  file_ = std::fopen(file.c_str(), "a");
  if (!file_)
    throw std::runtime_error("cannot open the update log " + file.string() + ": " +
                             std::strerror(errno));
}

UpdateLog::~UpdateLog() {
  if (file_) std::fclose(file_);
}

void UpdateLog::writeLine(std::string_view line) {
  const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                       std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
  if (!written) {
    const int e = errno;
    std::clearerr(file_);
    throw std::runtime_error("cannot write the update log " + path_.string() + ": " +
                             std::strerror(e) + (e == ENOSPC ? " (the disk is full)" : ""));
  }
}

void UpdateLog::beginRun(std::string_view description) {
  writeLine(fmt::format("# dbupdate {}: {}", localTimeText(), oneLine(description)));
}

void UpdateLog::entry(std::string_view source, std::string_view text, std::string_view marker,
                      std::optional<double> seconds) {
  auto lines = linesOf(text);
  std::string first = fmt::format("{}\t{}\t{}\t{}", localTimeText(), oneLine(source), lines.front(),
                                  oneLine(marker));
  if (seconds) first += "\ttook " + secondsText(*seconds);
  writeLine(first);
  for (size_t i = 1; i < lines.size(); ++i) writeLine(fmt::format("\t{}", lines[i]));
}

void UpdateLog::error(std::string_view text, const com::Error& e, std::optional<double> seconds) {
  entry(kHostSource, text, kErrorMarker, seconds);
  writeLine(fmt::format("\tNumber: {}", e.number()));
  auto sources = linesOf(e.source());
  writeLine(fmt::format("\tSource: {}", sources.front()));
  for (size_t i = 1; i < sources.size(); ++i) writeLine(fmt::format("\t        {}", sources[i]));
  auto description = linesOf(e.description());
  writeLine(fmt::format("\tDescription: {}", description.front()));
  for (size_t i = 1; i < description.size(); ++i)
    writeLine(fmt::format("\t             {}", description[i]));
}

void UpdateLog::note(std::string_view text) { writeLine(fmt::format("# {}", oneLine(text))); }

void UpdateLog::endRun(std::string_view summary) {
  writeLine(fmt::format("# end {}: {}", localTimeText(), oneLine(summary)));
}

}  // namespace dbupdate
