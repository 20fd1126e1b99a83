// Fuzz target: `scrivix read` on any byte string as the part table file, into a scratch folder, and
// the job it makes run inside that folder, both through the command line in this process.
//
// Besides "no crash, no leak, no hang", it checks: a fault ends with exit code 2 and one line
// "scrivix: PLACE: PROBLEM" on standard error, and makes no folder; a file read ends with exit code
// 0 or 1, prints nothing, each message line starting with "scrivix: " (none with 0), and leaves a
// folder whose job loads and runs to exit code 0 inside it; with exit code 0 the file that job
// writes is the input byte for byte. The job runs with its folder as the current directory, so give
// libFuzzer an absolute -artifact_prefix (scripts/fuzz.sh does).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CommandLine.h"
#include "ExitCodes.h"
#include "FuzzScratch.h"
#include "FuzzWorkingFolder.h"

namespace fs = std::filesystem;

namespace {

using scrivix::cli::ExitCodes;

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
    if (code == ExitCodes::kExact && !errors.empty()) {
        propertyFailed(kTarget, "a file read exactly gave messages: " + errors);
    }
}

// The job read, loaded and run inside its folder, as `scrivix run job.json` there; the file it writes.
std::string runJobRead()
{
    const FuzzWorkingFolder inside(jobFolder(), kTarget);
    std::ostringstream out;
    std::ostringstream errors;
    if (scrivix::cli::CommandLine::run({"run", "job.json"}, out, errors) != ExitCodes::kAllWritten) {
        propertyFailed(kTarget, "the job read does not load and run: " + errors.str());
    }
    return readWholeFile("in.ptf");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzScratch::clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(inputFile(), std::ios::binary) << text;

    std::ostringstream out;
    std::ostringstream errors;
    const int code = scrivix::cli::CommandLine::run({"read", inputFile(), jobFolder()}, out, errors);
    if (code == ExitCodes::kFault) {
        const std::string line = errors.str();
        if (line.rfind("scrivix: ", 0) != 0 || line.find('\n') != line.size() - 1 ||
            line.find('\r') != std::string::npos) {
            propertyFailed(kTarget, "a fault is not one line \"scrivix: PLACE: PROBLEM\": " + line);
        }
        std::error_code error;
        if (fs::exists(jobFolder(), error)) {
            propertyFailed(kTarget, "a fault made the job folder: " + line);
        }
        return 0;
    }
    if (code != ExitCodes::kExact && code != ExitCodes::kNotExact) {
        propertyFailed(kTarget, "the read ended with code " + std::to_string(code));
    }
    if (!out.str().empty()) {
        propertyFailed(kTarget, "the read printed: " + out.str());
    }
    checkMessages(errors.str(), code);
    const std::string written = runJobRead();
    if (code == ExitCodes::kExact && written != text) {
        propertyFailed(kTarget, "the read exited with 0, but its job writes another file");
    }
    return 0;
}
