#pragma once

// Peak resident memory of a process that writes the 1,000,000-row part table file. A child process
// (this executable, started again with peakMemoryChildFlag) builds the part, resets its peak mark,
// writes the file through LDPtfWriter and reports its memory figures on standard output, so that
// nothing of the benchmark process counts.

#include <cstddef>
#include <string>

constexpr const char* peakMemoryChildFlag = "--peak-memory-child";

struct PeakMemory {
    bool valid = false;
    std::string error;
    std::size_t startBytes = 0;  // resident before the table was built
    std::size_t tableBytes = 0;  // resident with the table built: the process and the table in memory
    std::size_t peakBytes = 0;   // highest resident size while writing the file
    std::size_t fileBytes = 0;   // size of the file written
};

// Runs `self peakMemoryChildFlag folder` and reads its figures.
PeakMemory measurePeakMemory(const char* self, const std::string& folder);

// The child's work; returns its exit code.
int runPeakMemoryChild(const char* folder);
