/*
 * Collects times in seconds while the benchmarks report and answers the summary's questions from
 * them afterwards. ReportRuns sorts each run into aggregates or single samples and then passes all
 * of them on to the console report. The queries prefer a stored aggregate and otherwise compute
 * the figure from the samples.
 */
#include "SummaryReporter.h"

#include <algorithm>
#include <cstddef>

namespace bench {

void SummaryReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        // The adjusted time is in the run's own unit: 250 in milliseconds, divided by 1000, is
        // stored as 0.25.
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        const std::string& name = run.run_name.function_name;
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median") {
                medians[name] = seconds;
            } else if (run.aggregate_name == "min") {
                bests[name] = seconds;
            }
        } else {
            samples[name].push_back(seconds);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double SummaryReporter::median(const std::string& name) const
{
    const auto m = medians.find(name);
    if (m != medians.end()) {
        return m->second;
    }
    const auto s = samples.find(name);
    if (s == samples.end() || s->second.empty()) {
        return 0;
    }
    std::vector<double> sorted = s->second;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // Four samples give the mean of sorted[1] and sorted[2], three give sorted[1].
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double SummaryReporter::best(const std::string& name) const
{
    const auto b = bests.find(name);
    if (b != bests.end()) {
        return b->second;
    }
    const auto s = samples.find(name);
    if (s == samples.end() || s->second.empty()) {
        return 0;
    }
    return *std::min_element(s->second.begin(), s->second.end());
}

}  // namespace bench
