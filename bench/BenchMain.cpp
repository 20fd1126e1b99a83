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
    bench::addManyPartsCases(10000);
    bench::addManyPartsCases(200000);
    bench::addDenseValueCases();
    bench::addManyNamesCases();
    bench::addToolDiffCase();
#endif
#endif
}

// The suite's own options; the other arguments, after the suite's defaults, are Google Benchmark's.
struct CommandLine {
    std::string requestedDir;
    bool measureMemory = true;
    std::vector<char*> benchmarkArgs;
};

CommandLine readCommandLine(int argc, char** argv)
{
    CommandLine line;
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    line.benchmarkArgs = {argv[0], repetitions, aggregatesOnly};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--bench-dir=", 12) == 0) {
            line.requestedDir = argv[i] + 12;
        } else if (std::strcmp(argv[i], "--no-memory") == 0) {
            line.measureMemory = false;
        } else {
            line.benchmarkArgs.push_back(argv[i]);
        }
    }
    return line;
}

#ifdef SCRIVIX_TOOL_PATH
// The tool's jobs alone, into a folder, for timing `scrivix run` by hand.
void writeToolJobs(const std::string& folder)
{
    for (int rows : {100000, 1000000}) {
        bench::writeToolJob(folder, rows);
        std::printf("%s\n", bench::toolFiles(folder, rows).job.c_str());
    }
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    // The child that measures peak memory runs in a process of its own (PeakMemory.h).
    if (argc >= 3 && std::strcmp(argv[1], peakMemoryChildFlag) == 0) {
        return runPeakMemoryChild(argv[2]);
    }

#ifdef SCRIVIX_TOOL_PATH
    if (argc == 2 && std::strncmp(argv[1], "--write-tool-jobs=", 18) == 0) {
        writeToolJobs(argv[1] + 18);
        return 0;
    }
#endif
    ProcessRunner::startHelper();
    CommandLine line = readCommandLine(argc, argv);
    int count = static_cast<int>(line.benchmarkArgs.size());
    benchmark::Initialize(&count, line.benchmarkArgs.data());
    if (benchmark::ReportUnrecognizedArguments(count, line.benchmarkArgs.data())) {
        return 2;
    }

    bench::makeRunFolder(line.requestedDir);
    std::printf("scrivix_bench: files in %s\n", bench::runFolder().c_str());
    defineCases();
    bench::registerCaseBenchmarks();

    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Free the cases' data before the memory child runs beside this process.
    bench::freeCaseData();

    PeakMemory memory;
    if (line.measureMemory) {
        memory = measurePeakMemory(argv[0], bench::runFolder());
        if (!memory.valid) {
            std::fprintf(stderr, "scrivix_bench: the peak memory child failed: %s\n", memory.error.c_str());
        }
    }
    bench::printSummary(reporter, line.measureMemory ? &memory : nullptr);
    benchmark::Shutdown();
    bench::removeTree(bench::runFolder());
    return 0;
}
