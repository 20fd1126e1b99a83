#pragma once

// A case of the suite: a writer run on data built once, its twin that writes the same bytes with one
// fwrite per file, and where it has one, its floor. The cases are kept in the order they are added,
// which is the order in which they run and stand in the summary.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// One file write of the baseline: this many bytes into this path.
struct Write {
    std::string path;
    std::size_t bytes;
};

struct Case {
    std::string name;
    std::function<void()> prepare;             // builds the data, once
    std::function<std::string()> runWriter;    // one writer run end to end; an error text or ""
    std::function<std::vector<Write>()> plan;  // after one run: what the writer handed to files
    std::function<std::string()> floorTarget;  // one-target cases: a target of the writer's kind
    std::function<std::string()> timedRun;     // when the timed runs differ from the first: one of them
    std::function<std::string()> floorRun;     // a floor of the case's own: one run of it
    std::function<long()> peakKilobytes;       // a case run as a process: its peak resident size
    std::function<void()> beforeEachRun;       // outside the timing, before each timed run
    bool prepared = false;
    std::vector<Write> writes;
    std::size_t bytes = 0;
    std::string error;
};

void addCase(std::unique_ptr<Case> c);

// Every case, in the order they were added.
const std::vector<std::unique_ptr<Case>>& allCases();

// The case of that name; null when there is none.
Case* caseNamed(const std::string& name);

// Builds the case's data and runs the writer once, so that the bytes it writes are known.
Case& ready(Case& c);

// A group of cases names how its data is freed, and freeCaseData frees the data of every group: the
// data goes before the peak memory child runs beside this process.
void onFreeCaseData(std::function<void()> free);
void freeCaseData();

}  // namespace bench
