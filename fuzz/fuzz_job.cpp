// Fuzz target: the command-line host's job loader on any byte string as the job, then a run of every
// section into a scratch folder.
//
// The job's output paths are moved into the scratch folder before it runs, so that no input can
// write elsewhere. CSV tables are read from the scratch folder's "in" folder, which holds a few
// tables of every kind (good, ragged, unterminated quote, invalid UTF-8, NUL, byte-order mark, first
// rows that name the columns, other separators, UTF-16, control characters);
// an input that names a CSV table by a path with a "/" is passed over, so that no input reads
// anything else. The loader runs with that folder as the current directory, so give libFuzzer an
// absolute -artifact_prefix (scripts/fuzz.sh does).
//
// Besides "no crash, no leak, no hang", it checks: a faulty job throws a ToolError whose line is one
// line "scrivix: PLACE: PROBLEM" and leaves the output folder empty; any other exception is a
// finding; a loaded job runs, each message line starts with "scrivix: ", and where every section
// wrote its files every file it names exists, part table files from their header line to their end
// line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzScratch.h"
#include "FuzzWorkingFolder.h"
#include "Job.h"
#include "JobLoader.h"
#include "JobRunner.h"
#include "ToolError.h"

using scrivix::base::ToolError;
using scrivix::host::JobRunner;
using scrivix::job::Job;
using scrivix::job::JobLoader;

namespace fs = std::filesystem;

namespace {

const char* const kTarget = "fuzz_job";

std::string inputFolder() { return FuzzScratch::folder() + "/in"; }

std::string outputFolder() { return FuzzScratch::folder() + "/out"; }

void writeTable(const std::string& name, const std::string& bytes)
{
    std::ofstream(inputFolder() + "/" + name, std::ios::binary) << bytes;
}

void prepareTables()
{
    fs::create_directories(inputFolder());
    writeTable("t.csv", ",,VALUE,TOL,PN\n,,,5%\n,,,O\n,,10K,1%,R-1\n,pull-up,4.7K,5%,R-2\n");
    writeTable("ragged.csv", "a\r\n\r\n,,\"x,\"\"y\"\"\",z\r,\n\"multi\nline\",b");
    writeTable("quote.csv", "a,b\r\nc,\"d\ne\n");
    writeTable("utf8.csv", "k\xC3\xA9,\xC3(\n");
    writeTable("nul.csv", std::string("a\rb,c\0d\n", 8));
    writeTable("bom.csv", "\xEF\xBB\xBF\"a\",b\n");
    writeTable("empty.csv", "");
    writeTable("named.csv",
               "VALUE,TOL,comment,PN,DESCR,NOTE\r\n10K,1%,,R-1,THIN,x\r\n22K,,pull-up,R-2,,\r\n,,,,,y\r\n");
    writeTable("semicolon.csv", "VALUE;TOL;comment\r\n10K;\"1;5\";\r\n");
    writeTable("tabs.csv", "VALUE\tPN\n10K\tR-1\n");
    writeTable("utf16.csv", std::string("\xFF\xFEV\0A\0", 6));
    writeTable("controls.csv", "VALUE,PN\n\"a\nb\",R\x1b\n,\"c\r\"\n");
}

// Whether every CSV table the job might name lies in the input folder: each string under a key
// "table", anywhere, with backslashes as "/", holds no "/". Text that is not JSON reads no table.
bool readsOnlyOwnTables(const nlohmann::json& value)
{
    if (value.is_array()) {
        for (const auto& element : value) {
            if (!readsOnlyOwnTables(element)) {
                return false;
            }
        }
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() == "table" && it.value().is_string()) {
                const std::string path = it.value().get<std::string>();
                if (path.find('/') != std::string::npos || path.find('\\') != std::string::npos) {
                    return false;
                }
            }
            if (!readsOnlyOwnTables(it.value())) {
                return false;
            }
        }
    }
    return true;
}

// The path's parts without "", "." and "..", below the output folder.
std::string confined(const std::string& path)
{
    std::string relative;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string part = path.substr(start, end - start);
        if (!part.empty() && part != "." && part != "..") {
            relative += (relative.empty() ? "" : "/") + part;
        }
        start = end + 1;
    }
    return outputFolder() + "/" + (relative.empty() ? "_" : relative);
}

void confine(Job& job)
{
    if (job.partTable) {
        if (job.partTable->file) {
            job.partTable->file = confined(*job.partTable->file);
        }
        if (job.partTable->logicalParts) {
            for (Job::LogicalPart& part : *job.partTable->logicalParts) {
                if (!part.file.empty()) {
                    part.file = confined(part.file);
                }
            }
        }
    }
    if (job.importProfile) {
        job.importProfile->file = confined(job.importProfile->file);
    }
    if (job.entity && job.entity->file) {
        job.entity->file = confined(*job.entity->file);
    }
}

bool isRegularFile(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

void checkOutputEmpty(const char* when)
{
    std::error_code error;
    if (!fs::is_empty(outputFolder(), error) || error) {
        propertyFailed(kTarget, std::string("the output folder is not empty ") + when);
    }
}

void clearOutput()
{
    std::error_code error;
    for (fs::directory_iterator it(outputFolder(), error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

// The part table files of a job whose paths confine() has moved, less any that a later section
// writes as well.
std::vector<std::string> partTableFiles(const Job& job)
{
    std::vector<std::string> files;
    if (!job.partTable) {
        return files;
    }
    if (job.partTable->file) {
        files.push_back(*job.partTable->file);
    } else if (job.partTable->logicalParts) {
        for (const Job::LogicalPart& part : *job.partTable->logicalParts) {
            if (part.file.empty()) {
                break;
            }
            files.push_back(part.file);
        }
    }
    std::vector<std::string> own;
    for (const std::string& file : files) {
        const bool profile = job.importProfile && job.importProfile->file == file;
        const bool entity = job.entity && job.entity->file && *job.entity->file == file;
        if (!profile && !entity) {
            own.push_back(file);
        }
    }
    return own;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    prepareTables();
    fs::create_directories(outputFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json preview = nlohmann::json::parse(text, nullptr, false);
    if (!preview.is_discarded() && !readsOnlyOwnTables(preview)) {
        return -1;
    }

    Job job;
    try {
        const FuzzWorkingFolder inInput(inputFolder(), kTarget);  // the loader reads tables from there
        job = JobLoader().loadText(text, "job.json");
    } catch (const ToolError& error) {
        const std::string line = error.line();
        if (line.rfind("scrivix: ", 0) != 0 || line.find('\n') != std::string::npos ||
            line.find('\r') != std::string::npos) {
            propertyFailed(kTarget, "a job fault is not one line \"scrivix: PLACE: PROBLEM\": " + line);
        }
        checkOutputEmpty("after a faulty job");
        return 0;
    }

    confine(job);
    const std::vector<std::string> partTables = partTableFiles(job);
    std::ostringstream out;
    std::ostringstream errors;
    JobRunner runner(out, errors);
    const bool allWritten = runner.run(std::move(job));
    // Warnings, one line each (of the job's tables and parts, of a cell of the entity section), go
    // with any outcome; any other message only with a failed write.
    std::istringstream messages(errors.str());
    for (std::string line; std::getline(messages, line);) {
        if (line.rfind("scrivix: ", 0) != 0) {
            propertyFailed(kTarget, "a message line does not start with \"scrivix: \": " + line);
        }
        const bool warning = line.rfind("scrivix: warning: ", 0) == 0;
        if (allWritten && !warning) {
            propertyFailed(kTarget, "a run that wrote everything printed messages: " + errors.str());
        }
    }
    if (allWritten) {
        for (const std::string& file : runner.writtenFiles()) {
            if (!isRegularFile(file)) {
                propertyFailed(kTarget, "a file the run wrote is not there: " + file);
            }
        }
        for (const std::string& file : partTables) {
            const std::string content = readWholeFile(file);
            if (content.rfind("FILE_TYPE = MULTI_PHYS_TABLE;\n", 0) != 0 || content.size() < 6 ||
                content.compare(content.size() - 6, 6, "END.\n\n") != 0) {
                propertyFailed(kTarget, "part table file " + file + " does not run from its header line to END.");
            }
        }
    }
    clearOutput();
    return 0;
}
