#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace codevault::bench {

// The console report, followed by the median time of the reference divided by the median
// time of each other benchmark: how many times faster than the reference it is. The table
// is coloured only when `colour` is set.
class SpeedupReporter : public benchmark::ConsoleReporter {
 public:
  SpeedupReporter(std::string referenceName, bool colour);

  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

 private:
  std::string referenceName_;
  std::map<std::string, double> medianSeconds_;
};

}  // namespace codevault::bench
