#pragma once
// Paired measurement: the raw SQLite side and the layer's side of one piece of work run in the
// same process, alternately (the order swapped every pair), and the ratio is taken per pair, so
// that a change of the machine's load between pairs does not move it. The minimum, median and
// maximum of the ratios and the medians of both sides are reported as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

template <class F>
double secondsOf(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One iteration of `state` is one pair. `prepare` runs untimed before each side.
template <class Raw, class Layer, class Prepare>
void paired(benchmark::State& state, Raw&& raw, Layer&& layer, Prepare&& prepare) {
  std::vector<double> ratios, raws, layers;
  for (auto _ : state) {
    double r = 0, l = 0;
    const bool rawFirst = ratios.size() % 2 == 0;
    for (int side = 0; side < 2; ++side) {
      const bool rawSide = (side == 0) == rawFirst;
      prepare();
      if (rawSide)
        r = secondsOf(raw);
      else
        l = secondsOf(layer);
    }
    raws.push_back(r);
    layers.push_back(l);
    ratios.push_back(r > 0 ? l / r : 0);
  }
  std::vector<double> sorted = ratios;
  std::sort(sorted.begin(), sorted.end());
  state.counters["ratio_min"] = sorted.front();
  state.counters["ratio_median"] = median(sorted);
  state.counters["ratio_max"] = sorted.back();
  state.counters["raw_ms"] = median(raws) * 1e3;
  state.counters["layer_ms"] = median(layers) * 1e3;
}

template <class Raw, class Layer>
void paired(benchmark::State& state, Raw&& raw, Layer&& layer) {
  paired(state, raw, layer, [] {});
}

}  // namespace bench
