#include "Summary.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "BenchCase.h"
#include "RunFolder.h"

namespace bench {

namespace {

struct Verdicts {
    int checked = 0;
    int failed = 0;

    void check(const char* what, double value, double bound, const char* unit)
    {
        ++checked;
        const bool ok = value <= bound;
        failed += ok ? 0 : 1;
        std::printf("  %-58s %9.2f%s  (target <= %.2f%s)  %s\n", what, value, unit, bound, unit, ok ? "ok" : "MISSED");
    }
};

// The file system type of the mount that holds path, from /proc/mounts (the longest mount point
// that is a prefix of it); "?" when it cannot be told.
std::string fileSystemOf(const std::string& path)
{
    std::ifstream mounts("/proc/mounts");
    std::string device;
    std::string mountPoint;
    std::string type;
    std::string rest;
    std::string best = "?";
    std::size_t bestLength = 0;
    while (mounts >> device >> mountPoint >> type && std::getline(mounts, rest)) {
        const bool inside = path.compare(0, mountPoint.size(), mountPoint) == 0 &&
                            (mountPoint == "/" || path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
        if (inside && mountPoint.size() >= bestLength) {
            best = type;
            bestLength = mountPoint.size();
        }
    }
    return best;
}

// "time ratio" of a reference time and writer / reference, or dashes when the reference did not run.
std::string timeAndRatio(double writer, double reference)
{
    char text[64];
    if (reference > 0) {
        std::snprintf(text, sizeof text, "%11.2f %8.2f", reference * 1e3, writer / reference);
    } else {
        std::snprintf(text, sizeof text, "%11s %8s", "-", "-");
    }
    return text;
}

// A ratio of floors, which no writer can go below: printed beside a target, not checked.
void printFloorRatio(const char* what, double floor, double reference)
{
    if (floor > 0 && reference > 0) {
        std::printf("  %-58s %9.2fx\n", what, floor / reference);
    }
}

// The command-line host on the 1,000,000-row CSV job: on two processors against its floor, the same
// on all processors as a figure, its peak memory against its file, and its scaling from 100,000 rows.
void printToolTargets(const SummaryReporter& reporter, Verdicts& verdicts)
{
    const double tool = reporter.best("tool_run/1000000");
    const double floor = reporter.best("floor/tool_run/1000000");
    const Case* toolCase = caseNamed("tool_run/1000000");
    if (tool <= 0 || toolCase == nullptr) {
        return;
    }
    std::printf("  scrivix run, 1,000,000-row CSV job: two processors %.1f ms", tool * 1e3);
    const double allCores = reporter.best("tool_run_all_cores/1000000");
    if (allCores > 0) {
        std::printf(", all %u processors %.1f ms", std::thread::hardware_concurrency(), allCores * 1e3);
    }
    std::printf(", its floor %.1f ms\n", floor * 1e3);
    // Against its floor a figure: the floor's flush to disk moves more from run to run on a shared
    // machine than a target near it could tell; the instructions are counted instead
    // (scripts/count-instructions.sh).
    if (floor > 0) {
        std::printf("  %-58s %9.2fx\n", "scrivix run (two processors) / its floor (a figure)", tool / floor);
        if (allCores > 0) {
            std::printf("  %-58s %9.2fx\n", "  the same on all processors (a figure)", allCores / floor);
        }
    }
    const long peak = toolCase->peakKilobytes ? toolCase->peakKilobytes() : 0;
    if (peak > 0 && toolCase->bytes > 0) {
        const double mb = 1024.0 * 1024.0;
        std::printf("  scrivix run: peak RSS %.1f MB, file %.1f MB\n", static_cast<double>(peak) / 1024.0,
                    static_cast<double>(toolCase->bytes) / mb);
        verdicts.check("scrivix run peak RSS / its file size",
                       static_cast<double>(peak) * 1024.0 / static_cast<double>(toolCase->bytes), 4, "x");
    }
    const double tool100k = reporter.best("tool_run/100000");
    if (tool100k > 0) {
        verdicts.check("scaling: tool_run/1000000 / tool_run/100000", tool / tool100k, 11, "x");
    }
}

// Every case that ran: its median, its baseline's and its floor's with the ratios, and its speed.
void printCaseTable(const SummaryReporter& reporter)
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("\nSummary: medians, %u cores, files on %s (%s)%s%s\n", std::thread::hardware_concurrency(),
                fileSystemOf(runFolder()).c_str(), runFolder().c_str(), tunables != nullptr ? ", GLIBC_TUNABLES=" : "",
                tunables != nullptr ? tunables : "");
    std::printf("  %-36s %11s %11s %8s %11s %11s %8s\n", "case", "writer ms", "baseline ms", "ratio", "MB/s",
                "floor ms", "/ floor");
    for (const auto& c : allCases()) {
        const double writer = reporter.median(c->name);
        if (writer <= 0) {
            continue;
        }
        const double mbps = static_cast<double>(c->bytes) / writer / 1e6;
        std::printf("  %-36s %11.2f %s %11.1f %s\n", c->name.c_str(), writer * 1e3,
                    timeAndRatio(writer, reporter.median("baseline/" + c->name)).c_str(), mbps,
                    timeAndRatio(writer, reporter.median("floor/" + c->name)).c_str());
    }
}

// The block's scaling from 10,000 to 1,000,000 rows, on the writer's time less its floor's: the
// fresh pages that the floor takes too are the machine's, not the writer's. The whole times' ratios
// and the floor's are figures.
void checkScaling(const SummaryReporter& reporter, const char* what, const std::string& small, const std::string& large,
                  double bound, Verdicts& verdicts)
{
    const double writerSmall = reporter.best(small);
    const double writerLarge = reporter.best(large);
    const double floorSmall = reporter.best("floor/" + small);
    const double floorLarge = reporter.best("floor/" + large);
    if (writerSmall <= 0 || writerLarge <= 0) {
        return;
    }
    if (floorSmall > 0 && floorLarge > 0 && writerSmall > floorSmall) {
        verdicts.check(what, (writerLarge - floorLarge) / (writerSmall - floorSmall), bound, "x");
    }
    std::printf("  %-58s %9.2fx\n", "  the same on the whole times (a figure)", writerLarge / writerSmall);
    printFloorRatio("  the same for the floor (a figure)", floorLarge, floorSmall);
}

void printBlockTargets(const SummaryReporter& reporter, Verdicts& verdicts)
{
    checkScaling(reporter, "scaling less the floor: ptf_block/100000 / ptf_block/10000", "ptf_block/10000",
                 "ptf_block/100000", 12, verdicts);
    checkScaling(reporter, "scaling less the floor: ptf_block/1000000 / ptf_block/100000", "ptf_block/100000",
                 "ptf_block/1000000", 11, verdicts);
}

// The 1,000,000-row file against its floor, and both against the plain fwrite baseline: figures.
void printFileTargets(const SummaryReporter& reporter)
{
    const double file = reporter.best("ptf_file/1000000");
    const double fileFloor = reporter.best("floor/ptf_file/1000000");
    if (file > 0 && fileFloor > 0) {
        std::printf("  %-58s %9.2fx\n", "ptf_file/1000000 / its floor, same durable replace (a figure)",
                    file / fileFloor);
        const double fileBaseline = reporter.best("baseline/ptf_file/1000000");
        if (fileBaseline > 0) {
            std::printf("  %-58s %9.2fx\n", "  ptf_file/1000000 / plain fwrite baseline (a figure)",
                        file / fileBaseline);
            printFloorRatio("  its floor / plain fwrite baseline (a figure)", fileFloor, fileBaseline);
        }
    }
}

// Reading the 1,000,000-row file against writing it, and `scrivix read` beside `scrivix run`.
void printReaderTargets(const SummaryReporter& reporter, Verdicts& verdicts)
{
    const double file = reporter.best("ptf_file/1000000");
    const double reading = reporter.best("ptf_read/1000000");
    if (reading > 0 && file > 0) {
        verdicts.check("reading the 1,000,000-row file / writing it (ptf_file)", reading / file, 1, "x");
    }
    // The command checks its job in memory by the writer's own block layout, and makes its folder's
    // files of the reading chosen: beside scrivix run of the same file, in time and in peak memory.
    const double toolRead = reporter.best("tool_read/1000000");
    const double toolRun = reporter.best("tool_run/1000000");
    if (toolRead > 0 && toolRun > 0) {
        verdicts.check("scrivix read, its check included / scrivix run, 1,000,000 rows", toolRead / toolRun, 1.2, "x");
        const Case* readCase = caseNamed("tool_read/1000000");
        const Case* runCase = caseNamed("tool_run/1000000");
        const long readPeak = readCase != nullptr && readCase->peakKilobytes ? readCase->peakKilobytes() : 0;
        const long runPeak = runCase != nullptr && runCase->peakKilobytes ? runCase->peakKilobytes() : 0;
        if (readPeak > 0 && runPeak > 0) {
            std::printf("  peak RSS: scrivix read %.1f MB, scrivix run %.1f MB\n",
                        static_cast<double>(readPeak) / 1024.0, static_cast<double>(runPeak) / 1024.0);
            verdicts.check("scrivix read peak RSS / scrivix run peak RSS, 1,000,000 rows",
                           static_cast<double>(readPeak) / static_cast<double>(runPeak), 1.2, "x");
        }
    }
    // Many small parts: the folder of a table per part is flushed once, and no table takes a thread.
    for (const char* parts : {"10000", "200000"}) {
        const double partsRead = reporter.best(std::string("tool_read_parts/") + parts);
        const double partsRun = reporter.best(std::string("tool_run_parts/") + parts);
        if (partsRead > 0 && partsRun > 0) {
            const std::string what = std::string("scrivix read / scrivix run, ") + parts + " parts of 3 rows";
            verdicts.check(what.c_str(), partsRead / partsRun, 2, "x");
            printFloorRatio("  making its folder's files alone / scrivix run (a figure)",
                            reporter.best(std::string("floor/tool_read_parts/") + parts), partsRun);
        }
    }
    // A value dense with the marks is read in time linear in the line, as a plain one.
    const double dense = reporter.best("tool_read_dense/1MB");
    const double plain = reporter.best("tool_read_plain/1MB");
    if (dense > 0 && plain > 0) {
        verdicts.check("scrivix read of a 1 MB value dense with the marks / of a plain one", dense / plain, 3, "x");
    }
}

// `scrivix diff` of two 1,000,000-row files against `scrivix read` of one of them: time and peak
// memory, both processes on two processors.
void printDiffTargets(const SummaryReporter& reporter, Verdicts& verdicts)
{
    const double diff = reporter.best("tool_diff/1000000");
    const double read = reporter.best("tool_read/1000000");
    const Case* diffCase = caseNamed("tool_diff/1000000");
    const Case* readCase = caseNamed("tool_read/1000000");
    if (diff <= 0 || read <= 0 || diffCase == nullptr || readCase == nullptr) {
        return;
    }
    std::printf("  scrivix diff, two 1,000,000-row files, 10,000 rows changed: %.1f ms; scrivix read of one: %.1f ms\n",
                diff * 1e3, read * 1e3);
    verdicts.check("scrivix diff / scrivix read of one file", diff / read, 2, "x");
    const long diffPeak = diffCase->peakKilobytes ? diffCase->peakKilobytes() : 0;
    const long readPeak = readCase->peakKilobytes ? readCase->peakKilobytes() : 0;
    if (diffPeak > 0 && readPeak > 0) {
        std::printf("  peak RSS: scrivix diff %.1f MB, scrivix read %.1f MB\n", static_cast<double>(diffPeak) / 1024.0,
                    static_cast<double>(readPeak) / 1024.0);
        verdicts.check("scrivix diff peak RSS / scrivix read peak RSS",
                       static_cast<double>(diffPeak) / static_cast<double>(readPeak), 2, "x");
    }
}

// The peak resident size of the memory child against the table in memory and three times the file.
void printMemoryTarget(const PeakMemory& memory, Verdicts& verdicts)
{
    const double mb = 1024.0 * 1024.0;
    std::printf("  peak RSS of writing the 1,000,000-row file: before %.1f MB, table built %.1f MB, "
                "file %.1f MB\n",
                static_cast<double>(memory.startBytes) / mb, static_cast<double>(memory.tableBytes) / mb,
                static_cast<double>(memory.fileBytes) / mb);
    verdicts.check("peak RSS (MB), bound: table in memory + 3 x file size", static_cast<double>(memory.peakBytes) / mb,
                   static_cast<double>(memory.tableBytes + 3 * memory.fileBytes) / mb, " MB");
}

}  // namespace

void printSummary(const SummaryReporter& reporter, const PeakMemory* memory)
{
    printCaseTable(reporter);
    std::printf("\nTargets, each on the best of the repetitions\n");
    Verdicts verdicts;
    printBlockTargets(reporter, verdicts);
    printFileTargets(reporter);
    printToolTargets(reporter, verdicts);
    printReaderTargets(reporter, verdicts);
    printDiffTargets(reporter, verdicts);
    if (memory != nullptr && memory->valid) {
        printMemoryTarget(*memory, verdicts);
    }
    std::printf("  %d of %d targets met\n", verdicts.checked - verdicts.failed, verdicts.checked);
}

}  // namespace bench
