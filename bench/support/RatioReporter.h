#pragma once
// A console reporter that prints, after the usual table, each "<case>_Bound" time as a ratio to
// its "<case>_Hand" peer (and the same for their aggregates).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orvex_bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.error_occurred) m_Times[r.benchmark_name()] = r.GetAdjustedCPUTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nbound / hand-written (CPU time):\n");
    for (const auto& [name, t] : m_Times) {
      const auto cut = name.rfind("_Bound");
      if (cut == std::string::npos) continue;
      const std::string suffix = name.substr(cut + 6);  // "" or an aggregate such as "_median"
      if (suffix == "_stddev" || suffix == "_cv") continue;
      auto hand = m_Times.find(name.substr(0, cut) + "_Hand" + suffix);
      if (hand != m_Times.end() && hand->second > 0)
        std::printf("  %-36s %.2fx\n", (name.substr(0, cut) + suffix).c_str(), t / hand->second);
    }
  }

 private:
  std::map<std::string, double> m_Times;
};

}  // namespace orvex_bench
