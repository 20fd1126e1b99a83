// The benchmark suite: every writer on large inputs, each case beside the floor of writing the same
// bytes with one fwrite, then a summary of medians, ratios and the targets they must meet.
//
//   scrivix_bench [--bench-dir=DIR] [--no-memory] [benchmark flags...]
//
// Files go to a fresh folder below $SCRIVIX_BENCH_DIR (or $TMPDIR, or /tmp), removed at the end.
// Unless told otherwise the suite runs 5 repetitions of every case and reports their medians.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchCase.h"
#include "CaseBenchmarks.h"
#include "EntityCases.h"
#include "PeakMemory.h"
#include "ProcessRunner.h"
#include "PtfCases.h"
#include "RunFolder.h"
#include "Summary.h"
#include "SummaryReporter.h"
#ifdef SCRIVIX_TOOL_PATH
#include "ToolCases.h"
#endif
#ifdef SCRIVIX_READER
#include "ReaderCases.h"
#endif

namespace {

// The cases in the order they run and stand in the summary.
void defineCases()
{
    bench::addPtfCases();
    bench::addEntityCases();
#ifdef SCRIVIX_TOOL_PATH
    bench::addToolCases(100000);
    bench::addToolCases(1000000);
#endif
#ifdef SCRIVIX_READER
    bench::addReaderCases();
#ifdef SCRIVIX_TOOL_PATH
    bench::addToolReadCase();
#endif
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    // The child that measures peak memory runs in a process of its own (PeakMemory.h).
    if (argc >= 3 && std::strcmp(argv[1], peakMemoryChildFlag) == 0) {
        return runPeakMemoryChild(argv[2]);
    }

#ifdef SCRIVIX_TOOL_PATH
    // The tool's jobs alone, into a folder, for timing `scrivix run` by hand.
    if (argc == 2 && std::strncmp(argv[1], "--write-tool-jobs=", 18) == 0) {
        for (int rows : {100000, 1000000}) {
            bench::writeToolJob(argv[1] + 18, rows);
            std::printf("%s\n", bench::toolFiles(argv[1] + 18, rows).job.c_str());
        }
        return 0;
    }
#endif
    ProcessRunner::startHelper();
    std::string requestedDir;
    bool measureMemory = true;
    std::vector<char*> args;
    args.push_back(argv[0]);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    args.push_back(repetitions);
    args.push_back(aggregatesOnly);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--bench-dir=", 12) == 0) {
            requestedDir = argv[i] + 12;
        } else if (std::strcmp(argv[i], "--no-memory") == 0) {
            measureMemory = false;
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 2;
    }

    bench::makeRunFolder(requestedDir);
    std::printf("scrivix_bench: files in %s\n", bench::runFolder().c_str());
    defineCases();
    bench::registerCaseBenchmarks();

    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Free the cases' data before the memory child runs beside this process.
    bench::freeCaseData();

    PeakMemory memory;
    if (measureMemory) {
        memory = measurePeakMemory(argv[0], bench::runFolder());
        if (!memory.valid) {
            std::fprintf(stderr, "scrivix_bench: the peak memory child failed: %s\n", memory.error.c_str());
        }
    }
    bench::printSummary(reporter, measureMemory ? &memory : nullptr);
    benchmark::Shutdown();
    bench::removeTree(bench::runFolder());
    return 0;
}
