// The benchmark suite: every writer on large inputs, each case beside the floor of writing the same
// bytes with one fwrite, then a summary of medians, ratios and the targets they must meet.
//
//   scrivix_bench [--bench-dir=DIR] [--no-memory] [benchmark flags...]
//
// Files go to a fresh folder below $SCRIVIX_BENCH_DIR (or $TMPDIR, or /tmp), removed at the end.
// Unless told otherwise the suite runs 5 repetitions of every case and reports their medians.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "LBFileOutputStream.h"
#include "LBListString.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "LDEntityWriter.h"
#include "LDIterator.h"
#include "LDPtfWriter.h"
#include "PeakMemory.h"
#include "ProcessRunner.h"
#include "Workloads.h"
#ifdef SCRIVIX_READER
#include "Job.h"
#include "JobFolderWriter.h"
#include "PtfFileReader.h"
#include "PtfJobBuilder.h"
#include "ToolError.h"
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// Files of the run

std::string g_dir;  // the run's folder

void removeTree(const std::string& path)
{
    const std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "scrivix_bench: could not remove %s\n", path.c_str());
    }
}

std::string makeRunFolder(const std::string& requested)
{
    std::string parent = requested;
    if (parent.empty()) {
        const char* env = std::getenv("SCRIVIX_BENCH_DIR");
        if (env == nullptr || *env == '\0') {
            env = std::getenv("TMPDIR");
        }
        parent = (env != nullptr && *env != '\0') ? env : "/tmp";
    }
    std::string pattern = parent + "/scrivix-bench.XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        std::fprintf(stderr, "scrivix_bench: cannot create a folder in %s: %s\n", parent.c_str(), std::strerror(errno));
        std::exit(2);
    }
    return buffer.data();
}

std::size_t fileSize(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

[[maybe_unused]] std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

[[maybe_unused]] bool writeWholeFile(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// A link to /dev/null in the run's folder: a target that passes the path test for any user and
// that the output stream writes in place, so that a case measures the generation of the text and
// the hand-over of the bytes, not the file system.
const std::string& nullTarget()
{
    static const std::string path = [] {
        const std::string link = g_dir + "/null.ptf";
        if (::symlink("/dev/null", link.c_str()) != 0) {
            std::fprintf(stderr, "scrivix_bench: symlink %s: %s\n", link.c_str(), std::strerror(errno));
            std::exit(2);
        }
        return link;
    }();
    return path;
}

// ---------------------------------------------------------------------------------------------
// Cases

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

std::vector<std::unique_ptr<Case>> g_cases;
std::map<std::string, Case*> g_caseByName;

// Builds the case's data and runs the writer once, so that the bytes it writes are known.
Case& ready(Case& c)
{
    if (!c.prepared) {
        c.prepared = true;
        c.prepare();
        c.error = c.runWriter();
        if (c.error.empty()) {
            c.writes = c.plan();
            for (const Write& w : c.writes) {
                c.bytes += w.bytes;
            }
            if (c.bytes == 0) {
                c.error = "the writer wrote nothing";
            }
        }
    }
    return c;
}

// Sum of the bytes that writePtfFile hands to the streams for the lines generated in its last call:
// each entry followed by "\n".
std::size_t textBytes(LBListString* lines, int firstEntry)
{
    std::size_t bytes = 0;
    for (int i = firstEntry; i < lines->getSize(); ++i) {
        bytes += lines->getAt(i)->getByteLength() + 1;
    }
    return bytes;
}

std::string statusError(const LBStatus& status)
{
    if (!status.isFailed() && status.getMessageCount() == 0) {
        return std::string();
    }
    std::string text = "writer reported";
    for (int i = 0; i < status.getMessageCount(); ++i) {
        const LBMessage* m = status.getMessageAt(i);
        text += std::string(" ") + m->getCode() + ":" + (m->getArgument(0) ? m->getArgument(0) : "");
    }
    return text;
}

// One part table writer run as the host makes it: construct, init (with a path, or per part file
// name when path is empty), writePtfFile, destroy. bytesOut receives the bytes handed to the files.
std::string runPtfWriter(LBListOb* parts, LBListOb* defaultNames, const std::string& path, std::size_t* bytesOut)
{
    LBStatus status;
    LDPtfWriter writer(parts, defaultNames);
    bool initialised;
    if (path.empty()) {
        initialised = writer.init(nullptr, true, &status);
    } else {
        LBString target(path.c_str());
        initialised = writer.init(&target, true, &status);
    }
    if (!initialised) {
        return statusError(status);
    }
    writer.writePtfFile(&status);
    if (bytesOut != nullptr) {
        *bytesOut = textBytes(writer.getPtfStrList(), 0);
    }
    return statusError(status);
}

// ----- logical parts of N rows

workload::PartShape blockShape(int rows)
{
    workload::PartShape shape;
    shape.partRows = rows;
    shape.seed = 1000 + static_cast<std::uint64_t>(rows);
    return shape;
}

struct PartData {
    std::unique_ptr<LBListOb> parts;
};

// Data shared by the cases of one size: the block into /dev/null and the file end to end.
std::map<int, PartData> g_partData;

LBListOb* blockParts(int rows)
{
    PartData& data = g_partData[rows];
    if (!data.parts) {
        data.parts = std::make_unique<LBListOb>(true, false, false);
        data.parts->add(workload::makeLogPart("BIG_PART", blockShape(rows)).release());
    }
    return data.parts.get();
}

void addCase(std::unique_ptr<Case> c)
{
    g_caseByName[c->name] = c.get();
    g_cases.push_back(std::move(c));
}

// A part table writer case whose whole output goes to one target: the path that target gives, or
// the link to /dev/null when it gives "".
void addOneTargetCase(const std::string& name, std::function<void()> prepare, std::function<LBListOb*()> parts,
                      std::function<LBListOb*()> defaults, std::function<std::string()> target)
{
    auto c = std::make_unique<Case>();
    c->name = name;
    c->prepare = std::move(prepare);
    auto bytes = std::make_shared<std::size_t>(0);
    c->runWriter = [parts, defaults, target, bytes] {
        const std::string path = target ? target() : std::string();
        return runPtfWriter(parts ? parts() : nullptr, defaults ? defaults() : nullptr,
                            path.empty() ? nullTarget() : path, bytes.get());
    };
    c->plan = [bytes, name] {
        std::string file = "baseline-" + name;
        std::replace(file.begin(), file.end(), '/', '-');
        return std::vector<Write>{{g_dir + "/" + file + ".out", *bytes}};
    };
    // The link to /dev/null, or a file of its own beside the writer's (whose file other cases read).
    c->floorTarget = [target] {
        const std::string path = target ? target() : std::string();
        return path.empty() ? nullTarget() : path + ".floor";
    };
    addCase(std::move(c));
}

// ----- 10,000 parts of 10 rows

std::unique_ptr<LBListOb> g_manyParts;
constexpr int manyParts = 10000;
constexpr int distinctFiles = 1000;

std::string perNameFile(int part)
{
    char name[32];
    std::snprintf(name, sizeof name, "/f%04d.ptf", part % distinctFiles);
    return g_dir + "/per-name" + name;
}

void prepareManyParts()
{
    if (g_manyParts) {
        return;
    }
    workload::PartShape shape;
    shape.partRows = 10;
    shape.seed = 77;
    g_manyParts = workload::makePartList(manyParts, shape);
    for (int i = 0; i < manyParts; ++i) {
        static_cast<LDPtfLogPart*>(g_manyParts->getAt(i))->setPtfFilename(perNameFile(i).c_str());
    }
}

// ----- default parts

std::unique_ptr<LBListOb> g_defaultNames;

// ----- the entity

std::unique_ptr<LDCell> g_cell;

std::string runEntityWriter(std::size_t* bytesOut)
{
    LBStatus status;
    LDEntityWriter writer(&status, nullptr);
    LDIterator iterator(&writer);
    iterator.traverse(g_cell.get());
    if (bytesOut != nullptr) {
        *bytesOut = textBytes(writer.getStringList(), 0);
    }
    return statusError(status);
}

// ----- the command-line host

#ifdef SCRIVIX_TOOL_PATH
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
    shape.seed = 5000 + static_cast<std::uint64_t>(rows);
    return shape;
}

struct ToolFiles {
    std::string csv;
    std::string job;
    std::string output;
};

ToolFiles toolFiles(const std::string& folder, int rows)
{
    const std::string stem = folder + "/tool-" + std::to_string(rows);
    return ToolFiles{stem + ".csv", stem + ".json", stem + ".ptf"};
}

// Writes the CSV table and the job file of rows part rows into folder; the cells, for the writer run
// in process that the tool's file is compared with. Exits when a file cannot be written.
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
    job << "{\n  \"partTable\": {\n    \"file\": \"" << files.output << "\",\n    \"overwrite\": true,\n"
        << "    \"logicalParts\": [{\n      \"name\": \"BIG_PART\",\n      \"globalProperties\": [";
    const char* const values[] = {"DISCRETE", "2", "Widerstände", "SMD 0402"};
    for (int i = 0; i < shape.globalProperties; ++i) {
        job << (i ? ", " : "") << "[\"GLOBAL_" << i << "\", \"" << values[i % 4] << "\"]";
    }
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

// Runs `scrivix run JOB` with standard output and error going to a file, on two processors or on
// all of this process's; returns an error text or "". peakKilobytes receives the child's peak
// resident size.
std::string runTool(const std::string& jobPath, bool twoProcessors, long* peakKilobytes)
{
    const std::string log = g_dir + "/tool.log";
    const ProcessRunner::Result run = ProcessRunner::run({SCRIVIX_TOOL_PATH, "run", jobPath}, log, twoProcessors);
    if (!run.started) {
        return run.error;
    }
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
    std::unique_ptr<char[]> bytes(new char[size + 1]);
    std::size_t read = 0;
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
    benchmark::DoNotOptimize(bytes.get());
    LBFileOutputStream stream(target.c_str(), LBFileOutputStream::Replace);
    if (!stream.write(text.c_str(), 1) || !stream.close()) {
        return "floor cannot write " + target;
    }
    return std::string();
}

// One size of the tool cases: `scrivix run` on two processors, with its floor twin, and, for the
// largest, on all processors as well. The first run compares the tool's file with the in-process
// writer's for the same table.
void addToolCases(int rows)
{
    struct Shared {
        ToolFiles files;
        std::string floorText;   // the floor's resident buffer, made once
        long peakKilobytes = 0;  // the largest of the timed runs on two processors
        bool checked = false;
        std::string checkError;
    };
    auto shared = std::make_shared<Shared>();
    const auto prepare = [shared, rows] {
        if (!shared->files.job.empty()) {
            return;
        }
        shared->files = toolFiles(g_dir, rows);
        std::vector<std::vector<std::string>> cells = writeToolJob(g_dir, rows);
        auto parts = std::make_unique<LBListOb>(true, false, false);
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
        const std::size_t bytes = fileSize(shared->files.output);
        shared->floorText.assign(bytes, 'x');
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
            long peak = 0;
            std::string error = runTool(shared->files.job, true, &peak);
            shared->peakKilobytes = std::max(shared->peakKilobytes, peak);
            return error;
        };
        c->peakKilobytes = [shared] { return shared->peakKilobytes; };
        c->floorRun = [shared] {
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
        c->timedRun = [shared] { return runTool(shared->files.job, false, nullptr); };
        addCase(std::move(c));
    }
}
#endif

// ----- reading the 1,000,000-row file back

#ifdef SCRIVIX_READER
std::string g_bigText;  // the file that ptf_file/1000000 writes

void prepareBigText()
{
    if (g_bigText.empty()) {
        ready(*g_caseByName["ptf_file/1000000"]);
        g_bigText = readWholeFile(g_dir + "/big.ptf");
    }
}

// What `scrivix read` does before it checks its job: the file read into a job, and the job's files
// made as texts. bytesOut receives the bytes of those files.
std::string runReader(std::size_t* bytesOut)
{
    try {
        const PtfFileReader reader(g_bigText, "big.ptf");
        PtfModel model = reader.read(reader.marks(std::nullopt, std::nullopt).front());
        if (!model.problems.empty()) {
            return "the reader found lines that the writer does not write";
        }
        scrivix::read::BuiltJob built = scrivix::read::buildJob(model, "big.ptf");
        std::size_t bytes = 0;
        for (const scrivix::read::FolderFile& file :
             scrivix::read::jobFolderFiles(built.job, std::move(built.tables))) {
            bytes += file.text.size();
        }
        if (bytesOut != nullptr) {
            *bytesOut = bytes;
        }
    } catch (const ToolError& fault) {
        return fault.line();
    }
    return std::string();
}

void addReaderCases()
{
    {
        auto c = std::make_unique<Case>();
        c->name = "ptf_read/1000000";
        c->prepare = prepareBigText;
        auto bytes = std::make_shared<std::size_t>(0);
        c->runWriter = [bytes] { return runReader(bytes.get()); };
        c->plan = [bytes] { return std::vector<Write>{{g_dir + "/baseline-read.csv", *bytes}}; };
        addCase(std::move(c));
    }
#ifdef SCRIVIX_TOOL_PATH
    // `scrivix read` of the file that tool_run/1000000 writes, into a fresh folder, on two processors
    // as `scrivix run`: the reading, the check of its job by the writer, and the folder's files. It
    // exits with 0 only when its job writes the file again byte for byte.
    const std::string folder = g_dir + "/read";
    const std::string file = toolFiles(g_dir, 1000000).output;
    const auto read = [folder, file] {
        const std::string log = g_dir + "/tool-read.log";
        const ProcessRunner::Result run = ProcessRunner::run({SCRIVIX_TOOL_PATH, "read", file, folder}, log, true);
        if (!run.started) {
            return run.error;
        }
        return run.exitCode == 0 ? std::string() : "scrivix read failed: " + readWholeFile(log);
    };
    auto c = std::make_unique<Case>();
    c->name = "tool_read/1000000";
    c->prepare = [] { ready(*g_caseByName["tool_run/1000000"]); };
    c->beforeEachRun = [folder] { removeTree(folder); };
    c->runWriter = [folder, read] {
        removeTree(folder);
        return read();
    };
    c->timedRun = read;
    c->plan = [folder] {
        return std::vector<Write>{{g_dir + "/baseline-tool-read.csv",
                                   fileSize(folder + "/job.json") + fileSize(folder + "/tables/1-BIG_PART.csv")}};
    };
    addCase(std::move(c));
#endif
}
#endif

void defineCases()
{
    for (int rows : {1000, 10000, 100000, 1000000}) {
        addOneTargetCase(
            "ptf_block/" + std::to_string(rows), [rows] { blockParts(rows); }, [rows] { return blockParts(rows); },
            nullptr, nullptr);
    }
    addOneTargetCase(
        "ptf_file/1000000", [] { blockParts(1000000); }, [] { return blockParts(1000000); }, nullptr,
        [] { return g_dir + "/big.ptf"; });

    static std::unique_ptr<LBListOb> wide;
    addOneTargetCase(
        "ptf_injected_300x1000",
        [] {
            workload::PartShape shape;
            shape.partRows = 1000;
            shape.keyColumns = 2;
            shape.injectedColumns = 300;
            shape.additionalColumns = 0;
            shape.seed = 300;
            wide = std::make_unique<LBListOb>(true, false, false);
            wide->add(workload::makeLogPart("WIDE_PART", shape).release());
        },
        [] { return wide.get(); }, nullptr, nullptr);

    // 10,000 parts of 10 rows into one file.
    {
        auto c = std::make_unique<Case>();
        c->name = "ptf_parts_10000x10/one_file";
        c->prepare = prepareManyParts;
        c->runWriter = [] { return runPtfWriter(g_manyParts.get(), nullptr, g_dir + "/all-parts.ptf", nullptr); };
        c->plan = [] {
            return std::vector<Write>{{g_dir + "/baseline-all-parts.ptf", fileSize(g_dir + "/all-parts.ptf")}};
        };
        addCase(std::move(c));
    }
    // The same parts, one file per part file name: 1,000 names, ten parts each. init without a path
    // gives one target per part, so each file is generated and written once for each of its parts.
    {
        auto c = std::make_unique<Case>();
        c->name = "ptf_parts_10000x10/per_name";
        c->prepare = prepareManyParts;
        c->runWriter = [] { return runPtfWriter(g_manyParts.get(), nullptr, std::string(), nullptr); };
        c->plan = [] {
            std::vector<Write> writes;
            for (int i = 0; i < manyParts; ++i) {
                std::string path = perNameFile(i);
                const std::size_t bytes = fileSize(path);
                path.insert(path.rfind('/') + 1, "baseline-");
                writes.push_back({path, bytes});
            }
            return writes;
        };
        addCase(std::move(c));
    }

    addOneTargetCase(
        "ptf_default_1000props/10000names",
        [] {
            workload::installPropertyTemplate(1000);
            g_defaultNames = workload::makeDefaultPartNames(10000);
        },
        nullptr, [] { return g_defaultNames.get(); }, nullptr);

    {
        auto c = std::make_unique<Case>();
        c->name = "entity_100000ports/10000holders";
        c->prepare = [] { g_cell = workload::makeCell(10000, 10); };
        auto bytes = std::make_shared<std::size_t>(0);
        c->runWriter = [bytes] { return runEntityWriter(bytes.get()); };
        c->plan = [bytes] { return std::vector<Write>{{g_dir + "/baseline-entity.v", *bytes}}; };
        addCase(std::move(c));
    }

#ifdef SCRIVIX_TOOL_PATH
    addToolCases(100000);
    addToolCases(1000000);
#endif
#ifdef SCRIVIX_READER
    addReaderCases();
#endif
}

// ---------------------------------------------------------------------------------------------
// Benchmarks

void writerBenchmark(benchmark::State& state, Case* c)
{
    ready(*c);
    if (!c->error.empty()) {
        state.SkipWithError(c->error.c_str());
        return;
    }
    for (auto _ : state) {
        if (c->beforeEachRun) {
            state.PauseTiming();
            c->beforeEachRun();
            state.ResumeTiming();
        }
        const std::string error = c->timedRun ? c->timedRun() : c->runWriter();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(c->bytes));
    state.counters["out_MB"] = static_cast<double>(c->bytes) / 1e6;
    if (c->peakKilobytes && c->peakKilobytes() > 0) {
        state.counters["peak_RSS_MB"] = static_cast<double>(c->peakKilobytes()) / 1024.0;
    }
}

// The floor: the same bytes, each file written with one fopen, one fwrite and one fclose.
void baselineBenchmark(benchmark::State& state, Case* c)
{
    ready(*c);
    if (!c->error.empty()) {
        state.SkipWithError(c->error.c_str());
        return;
    }
    std::size_t largest = 0;
    for (const Write& w : c->writes) {
        largest = std::max(largest, w.bytes);
    }
    std::string text(largest, 'x');
    for (std::size_t i = 79; i < text.size(); i += 80) {
        text[i] = '\n';
    }
    for (auto _ : state) {
        for (const Write& w : c->writes) {
            std::FILE* file = std::fopen(w.path.c_str(), "wb");
            if (file == nullptr || std::fwrite(text.data(), 1, w.bytes, file) != w.bytes || std::fclose(file) != 0) {
                state.SkipWithError(("baseline cannot write " + w.path).c_str());
                return;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(c->bytes));
    state.counters["out_MB"] = static_cast<double>(c->bytes) / 1e6;
}

// What any part table writer must do for the same file, whatever it generates: the file text in
// fresh memory, a copy of it as the one line the output list keeps, and the text handed to the
// output stream on the writer's own target (temporary file, flush to disk, rename).
void floorBenchmark(benchmark::State& state, Case* c)
{
    ready(*c);
    if (!c->error.empty()) {
        state.SkipWithError(c->error.c_str());
        return;
    }
    if (c->floorRun) {
        for (auto _ : state) {
            const std::string error = c->floorRun();
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(c->bytes));
        state.counters["out_MB"] = static_cast<double>(c->bytes) / 1e6;
        return;
    }
    const std::string target = c->floorTarget();
    for (auto _ : state) {
        std::string text(c->bytes, 'x');
        for (std::size_t i = 79; i < text.size(); i += 80) {
            text[i] = '\n';
        }
        const LBString line(text.c_str());
        benchmark::DoNotOptimize(line.getLength());
        LBFileOutputStream stream(target.c_str(), LBFileOutputStream::Replace);
        if (!stream.write(text.c_str(), 1) || !stream.close()) {
            state.SkipWithError(("floor cannot write " + target).c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(c->bytes));
    state.counters["out_MB"] = static_cast<double>(c->bytes) / 1e6;
}

// ---------------------------------------------------------------------------------------------
// Summary

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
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

    // The median of the repetitions; 0 when the case did not run.
    double median(const std::string& name) const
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
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }

    // The best (shortest) of the repetitions; 0 when the case did not run.
    double best(const std::string& name) const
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

private:
    std::map<std::string, double> medians;
    std::map<std::string, double> bests;
    std::map<std::string, std::vector<double>> samples;
};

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
    const Case* toolCase = g_caseByName.count("tool_run/1000000") ? g_caseByName["tool_run/1000000"] : nullptr;
    if (tool <= 0 || toolCase == nullptr) {
        return;
    }
    std::printf("  scrivix run, 1,000,000-row CSV job: two processors %.1f ms", tool * 1e3);
    const double allCores = reporter.best("tool_run_all_cores/1000000");
    if (allCores > 0) {
        std::printf(", all %u processors %.1f ms", std::thread::hardware_concurrency(), allCores * 1e3);
    }
    std::printf(", its floor %.1f ms\n", floor * 1e3);
    if (floor > 0) {
        verdicts.check("scrivix run (two processors) / its floor", tool / floor, 6, "x");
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

void printSummary(const SummaryReporter& reporter, const PeakMemory* memory, Verdicts& verdicts)
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("\nSummary: medians, %u cores, files on %s (%s)%s%s\n", std::thread::hardware_concurrency(),
                fileSystemOf(g_dir).c_str(), g_dir.c_str(), tunables != nullptr ? ", GLIBC_TUNABLES=" : "",
                tunables != nullptr ? tunables : "");
    std::printf("  %-36s %11s %11s %8s %11s %11s %8s\n", "case", "writer ms", "baseline ms", "ratio", "MB/s",
                "floor ms", "/ floor");
    for (const auto& c : g_cases) {
        const double writer = reporter.median(c->name);
        if (writer <= 0) {
            continue;
        }
        const double mbps = static_cast<double>(c->bytes) / writer / 1e6;
        std::printf("  %-36s %11.2f %s %11.1f %s\n", c->name.c_str(), writer * 1e3,
                    timeAndRatio(writer, reporter.median("baseline/" + c->name)).c_str(), mbps,
                    timeAndRatio(writer, reporter.median("floor/" + c->name)).c_str());
    }

    std::printf("\nTargets, each on the best of the repetitions\n");
    const double b10k = reporter.best("ptf_block/10000");
    const double b100k = reporter.best("ptf_block/100000");
    const double b1m = reporter.best("ptf_block/1000000");
    if (b10k > 0 && b100k > 0) {
        verdicts.check("scaling: ptf_block/100000 / ptf_block/10000", b100k / b10k, 12, "x");
        printFloorRatio("  the same for the floor (a figure, not a target)", reporter.best("floor/ptf_block/100000"),
                        reporter.best("floor/ptf_block/10000"));
    }
    if (b100k > 0 && b1m > 0) {
        verdicts.check("scaling: ptf_block/1000000 / ptf_block/100000", b1m / b100k, 11, "x");
    }
    const double file = reporter.best("ptf_file/1000000");
    const double fileFloor = reporter.best("floor/ptf_file/1000000");
    if (file > 0 && fileFloor > 0) {
        verdicts.check("ptf_file/1000000 / its floor (same durable replace)", file / fileFloor, 1.5, "x");
        const double fileBaseline = reporter.best("baseline/ptf_file/1000000");
        if (fileBaseline > 0) {
            std::printf("  %-58s %9.2fx\n", "  ptf_file/1000000 / plain fwrite baseline (a figure)",
                        file / fileBaseline);
            printFloorRatio("  its floor / plain fwrite baseline (a figure)", fileFloor, fileBaseline);
        }
    }
    printToolTargets(reporter, verdicts);
    const double reading = reporter.best("ptf_read/1000000");
    if (reading > 0 && file > 0) {
        verdicts.check("reading the 1,000,000-row file / writing it (ptf_file)", reading / file, 1, "x");
    }
    // The command checks its job by running the writer on it: one whole write more than the
    // reading, so beside scrivix run it is a figure.
    const double toolRead = reporter.best("tool_read/1000000");
    const double toolRun = reporter.best("tool_run/1000000");
    if (toolRead > 0 && toolRun > 0) {
        std::printf("  %-58s %9.2fx\n", "scrivix read, its check included / scrivix run (a figure)",
                    toolRead / toolRun);
    }
    if (memory != nullptr && memory->valid) {
        const double mb = 1024.0 * 1024.0;
        std::printf("  peak RSS of writing the 1,000,000-row file: before %.1f MB, table built %.1f MB, "
                    "file %.1f MB\n",
                    static_cast<double>(memory->startBytes) / mb, static_cast<double>(memory->tableBytes) / mb,
                    static_cast<double>(memory->fileBytes) / mb);
        verdicts.check("peak RSS (MB), bound: table in memory + 3 x file size",
                       static_cast<double>(memory->peakBytes) / mb,
                       static_cast<double>(memory->tableBytes + 3 * memory->fileBytes) / mb, " MB");
    }
    std::printf("  %d of %d targets met\n", verdicts.checked - verdicts.failed, verdicts.checked);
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
            writeToolJob(argv[1] + 18, rows);
            std::printf("%s\n", toolFiles(argv[1] + 18, rows).job.c_str());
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

    g_dir = makeRunFolder(requestedDir);
    std::printf("scrivix_bench: files in %s\n", g_dir.c_str());
    defineCases();
    // Every case reports the best of its repetitions beside their median: the targets of the tool
    // and of the file are checked on the best run.
    const auto timed = [](benchmark::internal::Benchmark* b) {
        b->UseRealTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("min", [](const std::vector<double>& v) {
            return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
        });
    };
    for (const auto& c : g_cases) {
        Case* raw = c.get();
        timed(benchmark::RegisterBenchmark(c->name.c_str(), [raw](benchmark::State& s) { writerBenchmark(s, raw); }));
        timed(benchmark::RegisterBenchmark(("baseline/" + c->name).c_str(),
                                           [raw](benchmark::State& s) { baselineBenchmark(s, raw); }));
        if (c->floorTarget || c->floorRun) {
            timed(benchmark::RegisterBenchmark(("floor/" + c->name).c_str(),
                                               [raw](benchmark::State& s) { floorBenchmark(s, raw); }));
        }
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Free the cases' data before the memory child runs beside this process.
    g_partData.clear();
#ifdef SCRIVIX_READER
    std::string().swap(g_bigText);
#endif
    g_manyParts.reset();
    g_defaultNames.reset();
    g_cell.reset();

    PeakMemory memory;
    if (measureMemory) {
        memory = measurePeakMemory(argv[0], g_dir);
        if (!memory.valid) {
            std::fprintf(stderr, "scrivix_bench: the peak memory child failed: %s\n", memory.error.c_str());
        }
    }
    Verdicts verdicts;
    printSummary(reporter, measureMemory ? &memory : nullptr, verdicts);
    benchmark::Shutdown();
    removeTree(g_dir);
    return 0;
}
