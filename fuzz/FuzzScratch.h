#pragma once

#include <string>
#include <vector>

// A folder of the fuzz target's own for the files of one run, below /dev/shm when it is there (or
// TMPDIR, or /tmp), created on first use and removed when the process ends normally.
class FuzzScratch {
public:
    // The folder, created once per process.
    static const std::string& folder();
    // Removes everything inside the folder, keeping the folder.
    static void clear();
    // Every file and folder below the folder, as sorted relative paths.
    static std::vector<std::string> contents();
};

// The whole file; aborts the run when it cannot be read, since that is a finding of its own.
std::string readWholeFile(const std::string& path);

// Stops the run with a message naming the property that failed, so that libFuzzer keeps the input.
[[noreturn]] void propertyFailed(const char* target, const std::string& what);
