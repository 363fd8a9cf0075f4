// Paired timing of two programs on the same input: each pair runs both, in
// turn first and second (so that neither always finds the caches warm or
// cold), and the figure is the median of the pairs' time ratios. A machine
// busy with other work slows single runs; within a pair both runs see nearly
// the same load, and the median leaves out the disturbed pairs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct PairedTimes {
  std::vector<double> first;   // seconds of each run of the first program
  std::vector<double> second;  // seconds of each run of the second program
  bool ok = true;              // every run succeeded

  // The median of second / first over the pairs: how many times longer the
  // second program takes on the same input.
  double MedianRatio() const {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < first.size() && i < second.size(); ++i)
      if (first[i] > 0) ratios.push_back(second[i] / first[i]);
    return Median(ratios);
  }
};

// Runs `pairs` pairs of `first` and `second`; each returns its run's seconds,
// or a negative number when the run failed.
template <typename First, typename Second>
PairedTimes RunPaired(int pairs, First first, Second second) {
  PairedTimes times;
  for (int i = 0; i < pairs; ++i) {
    double a = 0;
    double b = 0;
    if (i % 2 == 0) {
      a = first();
      b = second();
    } else {
      b = second();
      a = first();
    }
    if (a <= 0 || b <= 0) times.ok = false;
    times.first.push_back(a);
    times.second.push_back(b);
  }
  return times;
}

}  // namespace bench
