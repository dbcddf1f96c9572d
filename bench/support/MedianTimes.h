#pragma once
// A console reporter that also keeps, by benchmark name, the time per iteration in nanoseconds
// (the median when repeated: it comes after the runs) and every counter, for the ratios a program
// prints at the end.
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace orvex_bench {

class MedianTimes : public benchmark::ConsoleReporter {
 public:
  // CPU time where the machine may be shared (wall time then counts other programs' waits); real
  // time where the work waits on purpose.
  enum class Clock { Real, Cpu };
  explicit MedianTimes(Clock clock) : m_Clock(clock) {}

  std::map<std::string, double> nsPerIteration;
  std::map<std::string, double> counters;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type != Run::RT_Iteration && !median) || run.iterations == 0) continue;
      const std::string name = run.run_name.str();
      const double time = m_Clock == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
      nsPerIteration[name] = time / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      for (const auto& [key, counter] : run.counters) counters[name + "/" + key] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  Clock m_Clock;
};

}  // namespace orvex_bench
