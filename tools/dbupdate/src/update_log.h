#pragma once
// The update log: one file, appended to by every run, flushed after every entry so that a
// crash keeps what happened up to it.
//
// Layout, one entry per line, fields separated by a tab:
//   time <TAB> source <TAB> text <TAB> result marker [<TAB> took N.NNN s]
// The time is local, "YYYY-MM-DD HH:MM:SS". A text with line breaks goes on over continuation
// lines that begin with a tab. A run begins with a line "# dbupdate ..." and ends with a line
// "# end ..."; a failed run has one entry with the marker "--> FEHLER" (and the time the failed
// build ran) followed by the error's number, source and description on continuation lines.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace com {
class Error;
}

namespace dbupdate {

inline constexpr std::string_view kErrorMarker = "--> FEHLER";
inline constexpr std::string_view kHostSource = "dbupdate";

class UpdateLog {
 public:
  // Opens the file for appending (creating it); std::runtime_error when that fails or when the
  // file is a database. Every line is written through at once; a line that cannot be written
  // (a full disk) raises std::runtime_error.
  explicit UpdateLog(const std::filesystem::path& file);
  ~UpdateLog();
  UpdateLog(const UpdateLog&) = delete;
  UpdateLog& operator=(const UpdateLog&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void beginRun(std::string_view description);
  void entry(std::string_view source, std::string_view text, std::string_view marker,
             std::optional<double> seconds = std::nullopt);
  void error(std::string_view text, const com::Error& e,
             std::optional<double> seconds = std::nullopt);
  void endRun(std::string_view summary);
  // A line of the run's own between its entries: "# <text>".
  void note(std::string_view text);

 private:
  void writeLine(std::string_view line);
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

// A text for a terminal or an error stream: CR LF and LF both end a line, and every line after
// the first begins with `indent`.
std::string withLineBreaks(std::string_view text, std::string_view indent);

// Local time now as "YYYY-MM-DD HH:MM:SS".
std::string localTimeText();
// "0.123 s"
std::string secondsText(double seconds);

}  // namespace dbupdate
