#pragma once

// The console report of Google Benchmark, which also keeps every case's median and best time for
// the summary.

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // The median of the repetitions; 0 when the case did not run.
    double median(const std::string& name) const;

    // The best (shortest) of the repetitions; 0 when the case did not run.
    double best(const std::string& name) const;

private:
    std::map<std::string, double> medians;
    std::map<std::string, double> bests;
    std::map<std::string, std::vector<double>> samples;
};

}  // namespace bench
