// Replays every seed-corpus file and a fixed set of mutations of them through the fuzz targets'
// entry functions, so that each build (with the sanitizers in CI) checks what the fuzzers found
// and a little beyond, without libFuzzer. The mutations are the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace fuzz {

// The target by its name in test listings.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

namespace {

namespace fs = std::filesystem;

struct Seed {
  std::string file;
  std::string bytes;
};

std::vector<Seed> corpusOf(const Target& target) {
  std::vector<Seed> seeds;
  for (const auto& entry : fs::directory_iterator(fs::path(FUZZ_CORPUS_DIR) / target.name)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    seeds.push_back({entry.path().filename().string(), bytes.str()});
  }
  std::sort(seeds.begin(), seeds.end(),
            [](const Seed& a, const Seed& b) { return a.file < b.file; });
  return seeds;
}

// The input as a C string literal, cut short, for the failure message.
std::string shown(const std::string& input) {
  std::string out;
  for (unsigned char c : input.substr(0, 300)) {
    if (c >= 32 && c < 127 && c != '\\' && c != '"') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return "\"" + out + (input.size() > 300 ? "\"..." : "\"");
}

void feed(const Target& target, const std::string& input, const std::string& what) {
  try {
    target.entry(input);
  } catch (const std::exception& e) {
    ADD_FAILURE() << target.name << ", " << what << ": " << e.what() << "\ninput: " << shown(input);
  } catch (...) {
    ADD_FAILURE() << target.name << ", " << what
                  << ": an exception of an unknown type\ninput: " << shown(input);
  }
}

// One to four edits of the kinds libFuzzer makes: bytes removed, inserted, replaced, a stretch
// repeated (deep nesting, long runs) and a piece of another seed spliced in.
std::string mutate(std::string text, const std::vector<Seed>& seeds, std::mt19937& rng) {
  static const std::string kBytes = "()[]{}'\"#&%$-+*/=<>,;.:@ \t\r\n0019AZaz_\xC2\xA0\xC3\xB6\xFF";
  auto below = [&](size_t n) { return n ? static_cast<size_t>(rng() % n) : 0; };
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int k = 0; k < edits; ++k) {
    const size_t at = below(text.size() + 1);
    switch (rng() % 5) {
      case 0:
        text.erase(std::min(at, text.size()), 1 + below(8));
        break;
      case 1:
        text.insert(at, 1, kBytes[below(kBytes.size())]);
        break;
      case 2:
        if (at < text.size()) text[at] = static_cast<char>(rng());
        break;
      case 3: {
        const std::string stretch = text.substr(std::min(at, text.size()), 1 + below(6));
        for (size_t n = 1 + below(64); n > 0; --n) text.insert(at, stretch);
        break;
      }
      default: {
        const std::string& other = seeds[below(seeds.size())].bytes;
        const size_t from = below(other.size());
        text.insert(at, other.substr(from, 1 + below(40)));
        break;
      }
    }
  }
  return text;
}

class CorpusReplay : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EverySeedIsAnsweredWithoutAFinding) {
  const auto seeds = corpusOf(GetParam());
  ASSERT_GE(seeds.size(), 8u) << "the seed corpus of " << GetParam().name << " is missing";
  for (const Seed& s : seeds) feed(GetParam(), s.bytes, s.file);
}

TEST_P(CorpusReplay, MutatedSeedsAreAnsweredWithoutAFinding) {
  const auto seeds = corpusOf(GetParam());
  ASSERT_FALSE(seeds.empty());
  std::mt19937 rng(20210701);
  constexpr int kMutations = 300;
  for (int i = 0; i < kMutations; ++i) {
    const Seed& s = seeds[static_cast<size_t>(i) % seeds.size()];
    feed(GetParam(), mutate(s.bytes, seeds, rng), s.file + ", mutation " + std::to_string(i));
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fuzz
