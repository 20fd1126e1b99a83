// Fuzz target: `scrivix read` on any byte string as the part table file, into a scratch folder, and
// the job it makes run inside that folder.
//
// Besides "no crash, no leak, no hang", it checks: a fault throws a ToolError whose line is one line
// "scrivix: PLACE: PROBLEM" and makes no folder; a file read ends with exit code 0 or 1, each message
// line starting with "scrivix: " (none with 0), and leaves a folder whose job loads and runs to exit
// code 0 inside it; with exit code 0 the file that job writes is the input byte for byte. The job
// runs with its folder as the current directory, so give libFuzzer an absolute -artifact_prefix
// (scripts/fuzz.sh does).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzScratch.h"
#include "FuzzWorkingFolder.h"
#include "Job.h"
#include "JobLoader.h"
#include "JobRunner.h"
#include "ReadCommand.h"
#include "ToolError.h"

namespace fs = std::filesystem;

namespace {

const char* const kTarget = "fuzz_read";

std::string inputFile() { return FuzzScratch::folder() + "/in.ptf"; }

std::string jobFolder() { return FuzzScratch::folder() + "/job"; }

void checkMessages(const std::string& errors, int code)
{
    std::istringstream messages(errors);
    for (std::string line; std::getline(messages, line);) {
        if (line.rfind("scrivix: ", 0) != 0) {
            propertyFailed(kTarget, "a message line does not start with \"scrivix: \": " + line);
        }
    }
    if (code == 0 && !errors.empty()) {
        propertyFailed(kTarget, "a file read exactly gave messages: " + errors);
    }
}

// The job read, loaded and run inside its folder, as `scrivix run job.json` there; the file it writes.
std::string runJobRead()
{
    const FuzzWorkingFolder inside(jobFolder(), kTarget);
    Job job;
    try {
        job = JobLoader().loadFile("job.json");
    } catch (const ToolError& fault) {
        propertyFailed(kTarget, "the job read does not load: " + fault.line());
    }
    std::ostringstream out;
    std::ostringstream errors;
    if (JobRunner(out, errors).run(std::move(job)) != JobRunner::kAllWritten) {
        propertyFailed(kTarget, "the job read does not run: " + errors.str());
    }
    return readWholeFile("in.ptf");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzScratch::clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(inputFile(), std::ios::binary) << text;

    std::ostringstream errors;
    int code = -1;
    try {
        ReadCommand::Options options;
        options.file = inputFile();
        options.folder = jobFolder();
        code = ReadCommand(errors).run(options);
    } catch (const ToolError& fault) {
        const std::string line = fault.line();
        if (line.rfind("scrivix: ", 0) != 0 || line.find('\n') != std::string::npos ||
            line.find('\r') != std::string::npos) {
            propertyFailed(kTarget, "a fault is not one line \"scrivix: PLACE: PROBLEM\": " + line);
        }
        std::error_code error;
        if (fs::exists(jobFolder(), error)) {
            propertyFailed(kTarget, "a fault made the job folder: " + line);
        }
        return 0;
    }
    if (code != 0 && code != 1) {
        propertyFailed(kTarget, "the read ended with code " + std::to_string(code));
    }
    checkMessages(errors.str(), code);
    const std::string written = runJobRead();
    if (code == 0 && written != text) {
        propertyFailed(kTarget, "the read exited with 0, but its job writes another file");
    }
    return 0;
}
