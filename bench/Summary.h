#pragma once

// The summary after the cases: every case's median beside its baseline's and its floor's, then the
// targets, each checked on the best of the repetitions, and how many of them were met.

#include "PeakMemory.h"
#include "SummaryReporter.h"

namespace bench {

// memory: the peak memory child's figures; null when it did not run.
void printSummary(const SummaryReporter& reporter, const PeakMemory* memory);

}  // namespace bench
