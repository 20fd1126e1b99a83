/*
 * Builds the benchmark cases that start the scrivix tool as a child process and hands them to
 * addCase. A case is a set of lambdas: prepare writes the input files, runWriter does a first run,
 * timedRun (where it differs) leaves out the checks or clearing of that run, and plan names the
 * bytes a baseline has to write. Plans mostly measure files that the tool has produced, so they
 * depend on a finished run. The read and diff cases also take files of the run cases and make
 * those ready first. Run errors travel as text, empty for success, while a failed preparation ends
 * the process with status 2.
 */
#include "ToolCases.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <utility>

#include <benchmark/benchmark.h>

#include "BenchCase.h"
#include "LBFileOutputStream.h"
#include "LBListOb.h"
#include "ProcessRunner.h"
#include "RunFolder.h"
#include "Workloads.h"
#include "WriterRuns.h"

namespace bench {

namespace {

// The job of the tool cases: a parts list as a CSV table of 9 columns (the comment, keys 2 to 3,
// injected 4 to 6, additional 7 to 8) with short cells, about 38 bytes a row.
workload::PartShape toolShape(int rows)
{
    workload::PartShape shape;
    shape.partRows = rows;
    shape.keyColumns = 2;
    shape.injectedColumns = 3;
    shape.additionalColumns = 2;
    shape.shortCells = true;
    // The seed depends on the row count alone, so separate calls for the same size describe the
    // same table: 1,000 rows give 6000 each time. The comparison with the in-process writer and
    // the changed copy for the diff both rely on this.
    shape.seed = 5000 + static_cast<std::uint64_t>(rows);
    return shape;
}

// Runs `scrivix run JOB` with standard output and error going to a file, on two processors or on
// all of this process's; returns an error text or "". peakKilobytes receives the child's peak
// resident size.
std::string runTool(const std::string& jobPath, bool twoProcessors, long* peakKilobytes)
{
    const std::string log = runFolder() + "/tool.log";
    const ProcessRunner::Result run = ProcessRunner::run({SCRIVIX_TOOL_PATH, "run", jobPath}, log, twoProcessors);
    if (!run.started) {
        return run.error;
    }
    // Stored before the exit code is looked at, so a run that started and then failed still
    // reports its peak. When the child did not start, the caller's value stays as it was.
    if (peakKilobytes != nullptr) {
        *peakKilobytes = run.peakKilobytes;
    }
    if (run.exitCode != 0) {
        return "scrivix run failed: " + readWholeFile(log);
    }
    return std::string();
}

// The tool's floor: the CSV file's bytes read into a fresh buffer, and the output's number of bytes
// written from a resident buffer through the same durable replace as the tool's (temporary file,
// flush to disk, rename over the previous file).
std::string runToolFloor(const std::string& csv, const std::string& text, const std::string& target)
{
    const int descriptor = ::open(csv.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return "floor cannot open " + csv;
    }
    const std::size_t size = fileSize(csv);
    // Plain new[] leaves the characters unset, so the floor's time holds no zero fill. The extra
    // byte keeps the array non-empty for an empty file.
    std::unique_ptr<char[]> bytes(new char[size + 1]);
    std::size_t read = 0;
    // One read call may deliver fewer bytes than asked for, so the loop continues from where the
    // last one ended. End of file or an error leaves it early, and the comparison with size below
    // turns that into an error text.
    while (read < size) {
        const ssize_t count = ::read(descriptor, bytes.get() + read, size - read);
        if (count <= 0) {
            break;
        }
        read += static_cast<std::size_t>(count);
    }
    ::close(descriptor);
    if (read != size) {
        return "floor cannot read " + csv;
    }
    // Makes the buffer count as used, so that the compiler cannot drop the work of filling it.
    benchmark::DoNotOptimize(bytes.get());
    LBFileOutputStream stream(target.c_str(), LBFileOutputStream::Replace);
    // The result of close counts as well as that of write, so a failure that shows only when the
    // file is finished is still reported.
    if (!stream.write(text.c_str(), 1) || !stream.close()) {
        return "floor cannot write " + target;
    }
    return std::string();
}

// What any read must do for a folder of many files: a hidden folder made, each file created in it
// and written from a resident buffer, the whole flushed to disk once and moved to place. The files
// are given by their paths in the folder and their sizes.
std::string makeFolderFloor(const std::string& place, const std::vector<Write>& writes)
{
    // Kept between calls and only ever grown, so the cost of filling it falls on the first call or
    // on a call with a larger file. One buffer serves all the files, because just their sizes
    // matter here.
    static std::string text;
    std::size_t largest = 0;
    for (const Write& w : writes) {
        largest = std::max(largest, w.bytes);
    }
    if (text.size() < largest) {
        text.assign(largest, 'x');
    }
    // The hidden folder is a sibling of place, under the same parent, so the rename at the end
    // moves a name and copies no data.
    const std::string hidden = place + ".hidden";
    // mkdir fails on a folder that exists, so each call needs a place whose hidden twin is not
    // there yet.
    if (::mkdir(hidden.c_str(), 0777) != 0 || ::mkdir((hidden + "/tables").c_str(), 0777) != 0) {
        return "floor cannot make " + hidden;
    }
    for (const Write& w : writes) {
        // The paths in writes begin with a slash, as in "/job.json", and are appended to the
        // folder directly.
        const std::string path = hidden + w.path;
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // The tests run from left to right, so write and close see only a descriptor that opened.
        // A short write counts as a failure and is not continued.
        if (descriptor < 0 || ::write(descriptor, text.data(), w.bytes) != static_cast<ssize_t>(w.bytes) ||
            ::close(descriptor) != 0) {
            return "floor cannot write " + path;
        }
    }
    const int folder = ::open(hidden.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // syncfs takes any descriptor on the file system and flushes the whole of it, so one call
    // stands for a separate flush of each file. It comes before the rename, so that the folder
    // appears under its final name only with its data on disk.
    const bool flushed = folder >= 0 && ::syncfs(folder) == 0;
    if (folder >= 0) {
        ::close(folder);
    }
    if (!flushed || ::rename(hidden.c_str(), place.c_str()) != 0) {
        return "floor cannot put " + place + " in place";
    }
    return std::string();
}

}  // namespace

// Only composes paths and touches no file, so other cases can call it to find what a run case
// wrote: 1,000 rows in folder F give F/tool-1000.csv, .json and .ptf.
ToolFiles toolFiles(const std::string& folder, int rows)
{
    const std::string stem = folder + "/tool-" + std::to_string(rows);
    return ToolFiles{stem + ".csv", stem + ".json", stem + ".ptf"};
}

std::vector<std::vector<std::string>> writeToolJob(const std::string& folder, int rows)
{
    const workload::PartShape shape = toolShape(rows);
    const ToolFiles files = toolFiles(folder, rows);
    std::vector<std::vector<std::string>> cells = workload::makeTableCells("BIG_PART", shape);
    if (!writeWholeFile(files.csv, workload::toCsv(cells))) {
        std::fprintf(stderr, "scrivix_bench: cannot write %s\n", files.csv.c_str());
        std::exit(2);
    }
    // The column ranges and global properties that workload::makeLogPart gives the same shape.
    std::ostringstream job;
    // The paths go into the JSON text as they are, without escaping, so the folder's path must
    // hold no quotation mark or backslash.
    job << "{\n  \"partTable\": {\n    \"file\": \"" << files.output << "\",\n    \"overwrite\": true,\n"
        << "    \"logicalParts\": [{\n      \"name\": \"BIG_PART\",\n      \"globalProperties\": [";
    const char* const values[] = {"DISCRETE", "2", "Widerstände", "SMD 0402"};
    // The four values repeat in turn: GLOBAL_0 gets "DISCRETE", GLOBAL_3 "SMD 0402" and GLOBAL_4
    // "DISCRETE" again.
    for (int i = 0; i < shape.globalProperties; ++i) {
        job << (i ? ", " : "") << "[\"GLOBAL_" << i << "\", \"" << values[i % 4] << "\"]";
    }
    // Columns count from 0 and ranges include both ends, hence the "- 1" on each end. With 2, 3
    // and 2 columns the starts are 2, 4 and 7, which gives [2, 3], [4, 6] and [7, 8].
    const int keyStart = 2;
    const int injectedStart = keyStart + shape.keyColumns;
    const int additionalStart = injectedStart + shape.injectedColumns;
    job << "],\n      \"keyColumns\": [" << keyStart << ", " << injectedStart - 1 << "],\n"
        << "      \"injectedColumns\": [" << injectedStart << ", " << additionalStart - 1 << "],\n"
        << "      \"additionalColumns\": [" << additionalStart << ", " << additionalStart + shape.additionalColumns - 1
        << "],\n"
        << "      \"table\": \"" << files.csv << "\"\n    }]\n  }\n}\n";
    if (!writeWholeFile(files.job, job.str())) {
        std::fprintf(stderr, "scrivix_bench: cannot write %s\n", files.job.c_str());
        std::exit(2);
    }
    return cells;
}

void addToolCases(int rows)
{
    // State common to the lambdas of one table size. With 1,000,000 rows two cases hold it, so the
    // table is written once and the check run once for both.
    struct Shared {
        ToolFiles files;
        std::string floorText;   // the floor's resident buffer, made once
        long peakKilobytes = 0;  // the largest of the timed runs on two processors
        bool checked = false;
        std::string checkError;
    };
    // The lambdas outlive this function inside their cases, so they hold the state by shared
    // pointer and not by reference.
    auto shared = std::make_shared<Shared>();
    const auto prepare = [shared, rows] {
        // The paths are empty until the first preparation, so a filled job path means that the
        // table is already there and the second case has nothing to do.
        if (!shared->files.job.empty()) {
            return;
        }
        shared->files = toolFiles(runFolder(), rows);
        std::vector<std::vector<std::string>> cells = writeToolJob(runFolder(), rows);
        auto parts = std::make_unique<LBListOb>(true, false, false);
        // The same cells that went into the CSV file are moved into the logical part, so both
        // writers work from one table. They cannot be used after this line.
        parts->add(workload::makeLogPart("BIG_PART", toolShape(rows), std::move(cells)).release());
        const std::string expected = shared->files.output + ".expected";
        const std::string error = runPtfWriter(parts.get(), nullptr, expected, nullptr);
        if (!error.empty()) {
            std::fprintf(stderr, "scrivix_bench: the in-process writer failed on the tool's table: %s\n",
                         error.c_str());
            std::exit(2);
        }
    };
    const auto check = [shared] {
        // The flag is set before the run, so a failure is not tried again: later calls return the
        // remembered text. The expected file is deleted after the first check, so a second
        // comparison would have nothing to compare with.
        if (!shared->checked) {
            shared->checked = true;
            shared->checkError = runTool(shared->files.job, false, nullptr);
            const std::string expected = shared->files.output + ".expected";
            if (shared->checkError.empty() && readWholeFile(shared->files.output) != readWholeFile(expected)) {
                shared->checkError = "scrivix run wrote a file that differs from the in-process writePtfFile";
            }
            ::unlink(expected.c_str());
        }
        return shared->checkError;
    };
    const auto plan = [shared] {
        // Takes the size of the tool's real output, so the check must have run first. The floor's
        // text gets the same number of bytes.
        const std::size_t bytes = fileSize(shared->files.output);
        shared->floorText.assign(bytes, 'x');
        // Puts a line break at every 80th byte, giving lines of 79 letters: 200 bytes have breaks
        // at 79 and 159 and end in an unfinished line.
        for (std::size_t i = 79; i < bytes; i += 80) {
            shared->floorText[i] = '\n';
        }
        return std::vector<Write>{{shared->files.output + ".baseline", bytes}};
    };
    {
        auto c = std::make_unique<Case>();
        c->name = "tool_run/" + std::to_string(rows);
        c->prepare = prepare;
        c->runWriter = check;
        c->plan = plan;
        c->timedRun = [shared] {
            // Starts at 0 because runTool leaves it untouched when the child does not start, and 0
            // cannot raise the maximum.
            long peak = 0;
            std::string error = runTool(shared->files.job, true, &peak);
            shared->peakKilobytes = std::max(shared->peakKilobytes, peak);
            return error;
        };
        c->peakKilobytes = [shared] { return shared->peakKilobytes; };
        c->floorRun = [shared] {
            // The floor writes to a name of its own beside the output, as the read and diff cases
            // still need the tool's file.
            return runToolFloor(shared->files.csv, shared->floorText, shared->files.output + ".floor");
        };
        addCase(std::move(c));
    }
    if (rows == 1000000) {
        auto c = std::make_unique<Case>();
        c->name = "tool_run_all_cores/" + std::to_string(rows);
        c->prepare = prepare;
        c->runWriter = check;
        c->plan = plan;
        // Passes no place for the peak, so that runs on all processors do not enter the figure
        // kept for two.
        c->timedRun = [shared] { return runTool(shared->files.job, false, nullptr); };
        addCase(std::move(c));
    }
}

void addToolReadCase()
{
    const std::string folder = runFolder() + "/read";
    const std::string file = toolFiles(runFolder(), 1000000).output;
    // Shared between the read, which raises it, and the lambda that reports it. The first run
    // through runWriter counts too.
    auto peakKilobytes = std::make_shared<long>(0);  // the largest of the runs
    const auto read = [folder, file, peakKilobytes] {
        const std::string log = runFolder() + "/tool-read.log";
        const ProcessRunner::Result run = ProcessRunner::run({SCRIVIX_TOOL_PATH, "read", file, folder}, log, true);
        if (!run.started) {
            return run.error;
        }
        *peakKilobytes = std::max(*peakKilobytes, run.peakKilobytes);
        return run.exitCode == 0 ? std::string() : "scrivix read failed: " + readWholeFile(log);
    };
    auto c = std::make_unique<Case>();
    c->name = "tool_read/1000000";
    // The file to read is the output of tool_run/1000000. The result of caseNamed is dereferenced
    // at once, so addToolCases(1000000) must have added that case before this one is prepared.
    c->prepare = [] { ready(*caseNamed("tool_run/1000000")); };
    // Clearing the old folder is kept apart from timedRun, so that its cost stays out of the
    // measured read. runWriter clears the folder by itself.
    c->beforeEachRun = [folder] { removeTree(folder); };
    c->runWriter = [folder, read] {
        removeTree(folder);
        return read();
    };
    c->timedRun = read;
    c->peakKilobytes = [peakKilobytes] { return *peakKilobytes; };
    // The file holds a single logical part, so the folder has one table, numbered 1. The baseline
    // writes the bytes of both files as one.
    c->plan = [folder] {
        return std::vector<Write>{{runFolder() + "/baseline-tool-read.csv",
                                   fileSize(folder + "/job.json") + fileSize(folder + "/tables/1-BIG_PART.csv")}};
    };
    addCase(std::move(c));
}

void addManyPartsCases(int partCount)
{
    const std::string stem = "/parts-" + std::to_string(partCount);
    const auto jobPath = [stem] { return runFolder() + stem + ".json"; };
    const auto filePath = [stem] { return runFolder() + stem + ".ptf"; };
    const auto folder = [stem] { return runFolder() + stem + "-read"; };
    // The tables of the folder read, as scrivix read names them.
    const auto tableNames = [partCount] {
        std::vector<std::string> names;
        for (int p = 0; p < partCount; ++p) {
            std::string number = std::to_string(p + 1);
            // Pads the number with zeros to the width of the part count: of 10,000 parts the first
            // is 00001-PART_0.csv and the last 10000-PART_9999.csv. plan and floorRun find the
            // tables by these names, so they must match those the tool gives.
            number.insert(0, std::to_string(partCount).size() - number.size(), '0');
            names.push_back(number + "-PART_" + std::to_string(p) + ".csv");
        }
        return names;
    };
    const auto run = [](const std::vector<std::string>& argv, const char* what) {
        const std::string log = runFolder() + "/tool-parts.log";
        const ProcessRunner::Result result = ProcessRunner::run(argv, log, true);
        if (!result.started) {
            return result.error;
        }
        return result.exitCode == 0 ? std::string() : std::string(what) + " failed: " + readWholeFile(log);
    };
    // Each part: a key, an injected column, two additional ones and a comment, in three rows.
    const auto prepare = [=] {
        // A job file with content means that an earlier call has prepared it.
        if (fileSize(jobPath()) > 0) {
            return;
        }
        std::string job = "{\"partTable\": {\"file\": \"" + filePath() + "\", \"overwrite\": true, \"logicalParts\": [";
        // An estimate of 360 bytes a part, which spares most of the copying as the text grows. A
        // longer text is still correct, as the string grows when it must.
        job.reserve(static_cast<std::size_t>(partCount) * 360);
        for (int p = 0; p < partCount; ++p) {
            const std::string part = std::to_string(p);
            job += (p > 0 ? ",\n" : "\n");
            // The table starts with three heading rows, the names and two empty ones, and its data
            // follows from row 3. Ranges include both ends, so [2, 2] is one column.
            job += "{\"name\": \"PART_" + part +
                   "\", \"keyColumns\": [2, 2], \"injectedColumns\": [3, 3], \"additionalColumns\": [4, 5], "
                   "\"table\": [[\"\", \"\", \"VALUE\", \"PART_NUMBER\", \"DESCR\", \"SUPPLIER\"], [], []";
            // The rows differ on purpose of form: row 1 carries a comment and row 2 has an empty
            // DESCR. For part 8, row 1 holds "note", V8-1, PN-8-1, "part 8-1" and S1, as 8 % 7 is
            // 1.
            for (int r = 0; r < 3; ++r) {
                const std::string row = part + "-" + std::to_string(r);
                job += ", [\"\", \"" + std::string(r == 1 ? "note" : "") + "\", \"V" + row + "\", \"PN-" + row +
                       "\", \"" + (r == 2 ? "" : "part " + row) + "\", \"S" + std::to_string(p % 7) + "\"]";
            }
            job += "]}";
        }
        job += "\n]}}\n";
        if (!writeWholeFile(jobPath(), job)) {
            std::fprintf(stderr, "scrivix_bench: cannot write %s\n", jobPath().c_str());
            std::exit(2);
        }
    };
    const auto runJob = [=] { return run({SCRIVIX_TOOL_PATH, "run", jobPath()}, "scrivix run"); };
    const auto readFile = [=] { return run({SCRIVIX_TOOL_PATH, "read", filePath(), folder()}, "scrivix read"); };
    {
        auto c = std::make_unique<Case>();
        c->name = "tool_run_parts/" + std::to_string(partCount);
        c->prepare = prepare;
        // runJob does nothing besides running the tool and looking at its exit code, so no
        // separate timedRun is set.
        c->runWriter = runJob;
        c->plan = [=] { return std::vector<Write>{{runFolder() + "/baseline-parts.ptf", fileSize(filePath())}}; };
        addCase(std::move(c));
    }
    {
        auto c = std::make_unique<Case>();
        c->name = "tool_read_parts/" + std::to_string(partCount);
        // The run case of the same part count writes the file read here, so it has to be added
        // first, as it is above.
        c->prepare = [partCount] { ready(*caseNamed("tool_run_parts/" + std::to_string(partCount))); };
        c->beforeEachRun = [=] { removeTree(folder()); };
        c->runWriter = [=] {
            removeTree(folder());
            return readFile();
        };
        c->timedRun = readFile;
        // The baseline writes the folder's bytes as one file: an fopen over each of 10,000 files
        // of its previous run would time the file system's flush of replaced files. The floor
        // makes the files in a fresh folder as the read does.
        c->plan = [=] {
            std::size_t bytes = fileSize(folder() + "/job.json");
            for (const std::string& table : tableNames()) {
                bytes += fileSize(folder() + "/tables/" + table);
            }
            return std::vector<Write>{{runFolder() + "/baseline-parts-read.csv", bytes}};
        };
        c->floorRun = [=] {
            // A new number for each call, shared by all part counts, because makeFolderFloor can
            // neither make a hidden folder twice nor rename over a filled one.
            static int run = 0;
            // The sizes come from the folder that the tool's read left, so the floor needs a
            // finished read whose folder has not been cleared.
            std::vector<Write> files{{"/job.json", fileSize(folder() + "/job.json")}};
            for (const std::string& table : tableNames()) {
                files.push_back(Write{"/tables/" + table, fileSize(folder() + "/tables/" + table)});
            }
            return makeFolderFloor(runFolder() + "/floor-parts-" + std::to_string(++run), files);
        };
        addCase(std::move(c));
    }
}

void addDenseValueCases()
{
    constexpr std::size_t kValueBytes = 1000000;
    // One part row whose last additional value is 1 MB: of one letter, or dense with both marks.
    const auto fileOf = [](const std::string& value) {
        // The rule line is 90 characters long: 88 equals signs between two braces.
        const std::string rule = "{" + std::string(88, '=') + "}";
        return "FILE_TYPE = MULTI_PHYS_TABLE;\n\nPART 'P'\n\n" + rule + "\n:'K'     |'L'     ;\n" + rule +
               "\n 'a'     |'b'     : DESCR = '" + value + "'\n\nEND_PART\n\nEND.\n\n";
    };
    for (const bool dense : {false, true}) {
        const std::string name = dense ? "tool_read_dense/1MB" : "tool_read_plain/1MB";
        // The paths are lambdas that hold dense by value, because the loop variable is gone by the
        // time the case runs.
        const auto file = [dense] { return runFolder() + (dense ? "/dense-value.ptf" : "/plain-value.ptf"); };
        const auto folder = [dense] { return runFolder() + (dense ? "/dense-value-read" : "/plain-value-read"); };
        const auto read = [file, folder, name] {
            const std::string log = runFolder() + "/tool-value.log";
            const ProcessRunner::Result run =
                ProcessRunner::run({SCRIVIX_TOOL_PATH, "read", file(), folder()}, log, true);
            if (!run.started) {
                return run.error;
            }
            return run.exitCode == 0 ? std::string() : name + ": scrivix read failed: " + readWholeFile(log);
        };
        auto c = std::make_unique<Case>();
        c->name = name;
        c->prepare = [=] {
            std::string value;
            // Both kinds grow by three characters a step, so both stop at 1,000,002 bytes, the
            // first multiple of three that reaches the limit. The two files are therefore equally
            // large, and the cases differ only in what the value holds.
            while (value.size() < kValueBytes) {
                value += dense ? "'|'" : "xxx";
            }
            if (!writeWholeFile(file(), fileOf(value))) {
                std::fprintf(stderr, "scrivix_bench: cannot write %s\n", file().c_str());
                std::exit(2);
            }
        };
        c->beforeEachRun = [folder] { removeTree(folder()); };
        c->runWriter = [folder, read] {
            removeTree(folder());
            return read();
        };
        c->timedRun = read;
        // The baseline is sized by the file that is read, not by the folder that the read makes,
        // so this plan needs only the preparation.
        c->plan = [file] { return std::vector<Write>{{file() + ".baseline", fileSize(file())}}; };
        addCase(std::move(c));
    }
}

void addManyNamesCases()
{
    constexpr int kKeys = 200000;
    constexpr int kNames = 512;
    const auto jobPath = [] { return runFolder() + "/keys-" + std::to_string(kKeys) + ".json"; };
    const auto keysOutput = [] { return runFolder() + "/keys.ptf"; };
    const auto filePath = [] { return runFolder() + "/names-" + std::to_string(kNames) + ".ptf"; };
    const auto folder = [] { return runFolder() + "/names-read"; };
    // Takes the exit code that counts as success, since the read below is meant to end with 1. An
    // exit with 0 there is reported as a failure.
    const auto run = [](const std::vector<std::string>& argv, int expectedExit, const char* what) {
        const std::string log = runFolder() + "/tool-names.log";
        const ProcessRunner::Result result = ProcessRunner::run(argv, log, true);
        if (!result.started) {
            return result.error;
        }
        return result.exitCode == expectedExit ? std::string() : std::string(what) + " failed: " + readWholeFile(log);
    };
    {
        auto c = std::make_unique<Case>();
        c->name = "tool_run_keys/" + std::to_string(kKeys);
        c->prepare = [=] {
            std::string job = "{\"globalData\": {";
            // Each key is written with its separator in front, and the first has none, so no comma
            // is left at the end of the object. The list of logical parts stays empty, which
            // leaves the keys as the bulk of the job.
            for (int k = 0; k < kKeys; ++k) {
                job += (k > 0 ? ", \"KEY_" : "\"KEY_") + std::to_string(k) + "\": \"v\"";
            }
            job +=
                "}, \"partTable\": {\"file\": \"" + keysOutput() + "\", \"overwrite\": true, \"logicalParts\": []}}\n";
            if (!writeWholeFile(jobPath(), job)) {
                std::fprintf(stderr, "scrivix_bench: cannot write %s\n", jobPath().c_str());
                std::exit(2);
            }
        };
        c->runWriter = [=] { return run({SCRIVIX_TOOL_PATH, "run", jobPath()}, 0, "scrivix run"); };
        c->plan = [=] { return std::vector<Write>{{runFolder() + "/baseline-keys.ptf", fileSize(keysOutput())}}; };
        addCase(std::move(c));
    }
    {
        auto c = std::make_unique<Case>();
        c->name = "tool_read_names/" + std::to_string(kNames);
        // Each row lists every name once, shuffled by a generator of its own seed.
        c->prepare = [=] {
            std::string text = "FILE_TYPE = MULTI_PHYS_TABLE;\n\nPART 'NAMES'\n\n{" + std::string(88, '=') +
                               "}\n:'K'      ;\n{" + std::string(88, '=') + "}\n";
            std::vector<int> names(kNames);
            for (int r = 0; r < kNames; ++r) {
                // The list is put back in order before each shuffle, so a row's order depends on
                // its own number alone and not on the rows before it.
                for (int n = 0; n < kNames; ++n) {
                    names[n] = n;
                }
                // r + 1 keeps row 0 from starting at zero. The arithmetic is unsigned and wraps
                // around by definition, so the same file comes out on every machine.
                std::uint64_t state = 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(r + 1);
                for (int n = kNames - 1; n > 0; --n) {
                    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
                    // Swaps the last open place with one of the places 0 to n, itself included, so
                    // each name stays in the row exactly once. The shift takes the upper 31 bits,
                    // as the low bits of such a generator repeat after short periods.
                    std::swap(names[n], names[static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n + 1))]);
                }
                text += " 'k'      : ";
                // 512 names in each of 512 rows make 262,144 assignments in the file.
                for (int n = 0; n < kNames; ++n) {
                    text += (n > 0 ? ", N" : "N") + std::to_string(names[n]) + " = 'v'";
                }
                text += "\n";
            }
            text += "\nEND_PART\n\nEND.\n\n";
            if (!writeWholeFile(filePath(), text)) {
                std::fprintf(stderr, "scrivix_bench: cannot write %s\n", filePath().c_str());
                std::exit(2);
            }
        };
        c->beforeEachRun = [=] { removeTree(folder()); };
        c->runWriter = [=] {
            removeTree(folder());
            return run({SCRIVIX_TOOL_PATH, "read", filePath(), folder()}, 1, "scrivix read");
        };
        c->timedRun = [=] { return run({SCRIVIX_TOOL_PATH, "read", filePath(), folder()}, 1, "scrivix read"); };
        // Counts on the read having written its job and table although it exits with 1.
        c->plan = [=] {
            return std::vector<Write>{{runFolder() + "/baseline-names-read.csv",
                                       fileSize(folder() + "/job.json") + fileSize(folder() + "/tables/1-NAMES.csv")}};
        };
        addCase(std::move(c));
    }
}

void addToolDiffCase()
{
    constexpr int kRows = 1000000;
    constexpr int kEvery = 100;
    // The paths are empty until prepare fills them, so diff must not run before it.
    struct Shared {
        std::string older;
        std::string newer;
        std::string log;
        long peakKilobytes = 0;
    };
    auto shared = std::make_shared<Shared>();
    const auto diff = [shared] {
        const ProcessRunner::Result run =
            ProcessRunner::run({SCRIVIX_TOOL_PATH, "diff", shared->older, shared->newer}, shared->log, true);
        if (!run.started) {
            return run.error;
        }
        shared->peakKilobytes = std::max(shared->peakKilobytes, run.peakKilobytes);
        // Exit code 1 is the expected result, files that differ. Code 0, for equal files, is an
        // error here like any other code.
        return run.exitCode == 1 ? std::string() : "scrivix diff did not find the files different";
    };
    auto c = std::make_unique<Case>();
    c->name = "tool_diff/1000000";
    // The same job into a folder of its own, its table changed; its file written by the tool.
    c->prepare = [shared] {
        ready(*caseNamed("tool_run/1000000"));
        const std::string folder = runFolder() + "/changed";
        // A folder left from before would make the mkdir below fail.
        removeTree(folder);
        if (::mkdir(folder.c_str(), 0755) != 0) {
            std::fprintf(stderr, "scrivix_bench: cannot make %s\n", folder.c_str());
            std::exit(2);
        }
        std::vector<std::vector<std::string>> cells = writeToolJob(folder, kRows);
        // The first injected column: 2 columns before the keys and 2 key columns give index 4.
        const std::size_t partNumber = 2 + static_cast<std::size_t>(toolShape(kRows).keyColumns);
        // Starts behind the three heading rows and changes rows 3, 103 and so on up to 999,903 of
        // the 1,000,003, which makes exactly 10,000 changes. runWriter expects that number, so
        // start and step cannot be altered alone.
        for (std::size_t r = 3; r < cells.size(); r += kEvery) {
            cells[r][partNumber] += r == 3 ? "-REVISED-FOR-THE-HIGH-FREQUENCY-BOARD" : "-B";
        }
        const ToolFiles files = toolFiles(folder, kRows);
        // Replaces the unchanged table that writeToolJob has just written. The job file names the
        // same path, so it needs no change.
        if (!writeWholeFile(files.csv, workload::toCsv(cells))) {
            std::fprintf(stderr, "scrivix_bench: cannot write %s\n", files.csv.c_str());
            std::exit(2);
        }
        // Swapping with an empty temporary releases the memory of the million rows before the tool
        // starts. clear() would keep the outer vector's storage.
        std::vector<std::vector<std::string>>().swap(cells);
        const std::string error = runTool(files.job, false, nullptr);
        if (!error.empty()) {
            std::fprintf(stderr, "scrivix_bench: %s\n", error.c_str());
            std::exit(2);
        }
        shared->older = toolFiles(runFolder(), kRows).output;
        shared->newer = files.output;
        shared->log = runFolder() + "/tool-diff.log";
    };
    c->runWriter = [shared, diff] {
        std::string error = diff();
        const std::string lines = readWholeFile(shared->log);
        // The log also receives the child's standard error, so a stray message line would upset
        // the count too. The timed run leaves this count out and looks only at the exit code.
        const std::size_t count = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
        if (error.empty() && count != static_cast<std::size_t>(kRows / kEvery)) {
            error = "scrivix diff named " + std::to_string(count) + " changes, not " + std::to_string(kRows / kEvery);
        }
        return error;
    };
    c->timedRun = diff;
    c->peakKilobytes = [shared] { return shared->peakKilobytes; };
    // The baseline writes as many bytes as the diff printed, measured from its log, so a diff must
    // have run before.
    c->plan = [shared] { return std::vector<Write>{{runFolder() + "/baseline-tool-diff.txt", fileSize(shared->log)}}; };
    addCase(std::move(c));
}

}  // namespace bench
