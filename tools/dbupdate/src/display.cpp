#include "display.h"

#include <fmt/format.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "update_log.h"

namespace dbupdate {

namespace {

void printLine(std::FILE* out, const std::string& line) {
  std::fputs(line.c_str(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

std::string entryLine(const std::string& source, const std::string& text, const std::string& marker,
                      std::optional<double> seconds) {
  std::string line = fmt::format("{} {}: {}", marker, source, text);
  if (seconds) line += " (" + secondsText(*seconds) + ")";
  return line;
}

class PlainDisplay : public Display {
 public:
  explicit PlainDisplay(std::FILE* out) : out_(out) {}
  void startRange(int32_t) override {}
  void step() override {}
  void information(const std::string& text) override { printLine(out_, text); }
  void detail(const std::string& text) override {
    if (!text.empty()) printLine(out_, "  " + text);
  }
  void logEntry(const std::string& source, const std::string& text, const std::string& marker,
                std::optional<double> seconds) override {
    printLine(out_, "  " + entryLine(source, text, marker, seconds));
  }
  void message(const std::string& text) override { printLine(out_, text); }
  void finish() override {}

 private:
  std::FILE* out_;
};

class TerminalDisplay : public Display {
 public:
  TerminalDisplay(std::FILE* out, int width) : out_(out), width_(std::max(width, 40)) {}
  void startRange(int32_t count) override {
    total_ = count;
    done_ = 0;
    redraw();
  }
  void step() override {
    if (done_ < total_) ++done_;
    redraw();
  }
  void information(const std::string& text) override {
    info_ = text;
    redraw();
  }
  void detail(const std::string& text) override {
    detail_ = text;
    redraw();
  }
  void logEntry(const std::string& source, const std::string& text, const std::string& marker,
                std::optional<double> seconds) override {
    above(entryLine(source, text, marker, seconds));
  }
  void message(const std::string& text) override { above(text); }
  // The run's status line goes; lines after it are plain ones.
  void finish() override {
    clear();
    total_ = done_ = 0;
    info_.clear();
    detail_.clear();
    std::fflush(out_);
  }

 private:
  void clear() {
    if (drawn_) std::fputs("\r\033[K", out_);
    drawn_ = false;
  }
  // A permanent line: the status line is taken away, the line printed, the status line drawn
  // again below it.
  void above(const std::string& line) {
    clear();
    printLine(out_, line);
    redraw();
  }
  void redraw() {
    if (total_ == 0 && info_.empty() && detail_.empty()) return;
    clear();
    std::fputs(statusLine(done_, total_, info_, detail_, static_cast<size_t>(width_ - 1)).c_str(),
               out_);
    std::fflush(out_);
    drawn_ = true;
  }

  std::FILE* out_;
  int width_;
  int32_t total_ = 0;
  int32_t done_ = 0;
  std::string info_;
  std::string detail_;
  bool drawn_ = false;
};

int terminalWidth(std::FILE* out) {
  winsize ws{};
  if (::ioctl(::fileno(out), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

}  // namespace

std::string fitToWidth(const std::string& text, size_t columns) {
  auto isLead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
  const size_t count = static_cast<size_t>(std::count_if(text.begin(), text.end(), isLead));
  if (count <= columns) return text;
  if (columns == 0) return {};
  // Keep columns - 1 characters and put the ellipsis in the last column.
  size_t kept = 0, cut = 0;
  for (; cut < text.size(); ++cut)
    if (isLead(text[cut]) && kept++ == columns - 1) break;
  return text.substr(0, cut) + "…";
}

std::string statusLine(int32_t done, int32_t total, const std::string& information,
                       const std::string& detail, size_t columns) {
  const int bar = columns >= 100 ? 20 : 10;
  const std::string head =
      fmt::format("{} {:>3}/{:<3} ", progressBar(done, total, bar), done, total);
  const std::string tail = detail.empty() ? std::string() : " - " + detail;
  const std::string line = head + information + tail;
  if (fitToWidth(line, columns) == line) return line;
  // The detail (the step, the statement counter) says most: the information line gives way first.
  auto length = [](const std::string& t) {
    return static_cast<size_t>(std::count_if(
        t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  };
  const size_t fixed = length(head) + length(tail);
  if (fixed + 8 <= columns) return head + fitToWidth(information, columns - fixed) + tail;
  return fitToWidth(head + tail.substr(tail.empty() ? 0 : 3), columns);
}

std::string progressBar(int32_t done, int32_t total, int width) {
  const int filled = total > 0 ? static_cast<int>(static_cast<int64_t>(width) * done / total) : 0;
  return "[" + std::string(filled, '#') + std::string(width - filled, '-') + "]";
}

std::unique_ptr<Display> makePlainDisplay(std::FILE* out) {
  return std::make_unique<PlainDisplay>(out);
}

std::unique_ptr<Display> makeTerminalDisplay(std::FILE* out, int width) {
  return std::make_unique<TerminalDisplay>(out, width);
}

std::unique_ptr<Display> makeDisplay(std::FILE* out) {
  if (::isatty(::fileno(out))) return makeTerminalDisplay(out, terminalWidth(out));
  return makePlainDisplay(out);
}

}  // namespace dbupdate
