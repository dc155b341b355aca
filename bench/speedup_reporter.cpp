/*
 * Prints the usual console table, records one median time per benchmark function as runs arrive,
 * then at Finalize prints every recorded time with the reference time divided by it. Without a
 * recorded reference the summary is skipped.
 */
#include "speedup_reporter.hpp"

#include <cstdio>
#include <utility>

namespace codevault::bench {

SpeedupReporter::SpeedupReporter(std::string referenceName, bool colour)
    : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular),
      referenceName_(std::move(referenceName)) {}

void SpeedupReporter::ReportRuns(const std::vector<Run>& reports) {
  ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) {
    // A single repetition reports no aggregates; its own time is then the median.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    const bool only = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    if (median || only) {
      // Accumulated real time over iterations gives seconds per iteration; keyed by function name,
      // so a later entry for the same name replaces an earlier one.
      medianSeconds_[run.run_name.function_name] =
          run.real_accumulated_time / static_cast<double>(run.iterations);
    }
  }
}

void SpeedupReporter::Finalize() {
  ConsoleReporter::Finalize();
  const auto reference = medianSeconds_.find(referenceName_);
  if (reference == medianSeconds_.end()) {
    return;
  }
  std::printf("\nMedian seconds per derivation, and %s time / this time:\n",
              referenceName_.c_str());
  for (const auto& [name, seconds] : medianSeconds_) {
    std::printf("  %-28s %8.4f s   ratio %6.2f\n", name.c_str(), seconds,
                reference->second / seconds);
  }
}

}  // namespace codevault::bench
