// Fuzz target: `scrivix diff` and `scrivix show` on any two byte strings as part table files, the
// input parted at its first NUL byte (without one, both files are the input), through the command
// line in this process.
//
// Besides "no crash, no leak, no hang", it checks: a fault ends with exit code 2, one line
// "scrivix: PLACE: PROBLEM" on standard error and nothing printed, and nothing else gives a message;
// a file compared with itself holds the same (exit
// code 0, nothing printed); diff ends with 0 or 1, with nothing printed for 0 and one line per change
// for 1, each line of text, and each of --json a JSON object, as many of them; the files hold the
// same in either order; show reads what diff reads, and two files shown alike hold the same.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CommandLine.h"
#include "ExitCodes.h"
#include "FuzzScratch.h"

namespace {

using scrivix::cli::ExitCodes;

const char* const kTarget = "fuzz_diff";

struct Outcome {
    int code = -1;
    std::string out;
};

// The command line run in this process, as the program runs it; a fault is one line
// "scrivix: PLACE: PROBLEM" on errors, and nothing else is printed.
Outcome run(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream errors;
    Outcome outcome;
    outcome.code = scrivix::cli::CommandLine::run(args, out, errors);
    outcome.out = out.str();
    const std::string line = errors.str();
    if (outcome.code == ExitCodes::kFault) {
        if (line.rfind("scrivix: ", 0) != 0 || line.find('\n') != line.size() - 1 ||
            line.find('\r') != std::string::npos) {
            propertyFailed(kTarget, "a fault is not one line \"scrivix: PLACE: PROBLEM\": " + line);
        }
        if (!outcome.out.empty()) {
            propertyFailed(kTarget, "a fault printed: " + outcome.out);
        }
    } else if (!line.empty()) {
        propertyFailed(kTarget, args.front() + " gave messages without a fault: " + line);
    }
    return outcome;
}

Outcome diff(const std::string& older, const std::string& newer, bool json)
{
    const Outcome outcome = run(json ? std::vector<std::string>{"diff", "--json", older, newer}
                                     : std::vector<std::string>{"diff", older, newer});
    if (outcome.code != ExitCodes::kFault && outcome.code != ExitCodes::kSame && outcome.code != ExitCodes::kDiffer) {
        propertyFailed(kTarget, "diff ended with code " + std::to_string(outcome.code));
    }
    if (outcome.code == ExitCodes::kSame && !outcome.out.empty()) {
        propertyFailed(kTarget, "files that hold the same gave lines: " + outcome.out);
    }
    if (outcome.code == ExitCodes::kDiffer && (outcome.out.empty() || outcome.out.back() != '\n')) {
        propertyFailed(kTarget, "files that differ gave no whole lines: " + outcome.out);
    }
    return outcome;
}

Outcome show(const std::string& file) { return run({"show", file}); }

std::size_t linesOf(const std::string& text, bool json)
{
    std::size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line); ++count) {
        if (line.empty() || line.find('\r') != std::string::npos) {
            propertyFailed(kTarget, "a line of diff is empty or holds a CR: " + line);
        }
        if (json && !nlohmann::json::accept(line)) {
            propertyFailed(kTarget, "a JSON line does not parse: " + line);
        }
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzScratch::clear();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string older = FuzzScratch::folder() + "/old.ptf";
    const std::string newer = FuzzScratch::folder() + "/new.ptf";
    std::ofstream(older, std::ios::binary) << input.substr(0, nul);
    std::ofstream(newer, std::ios::binary) << (nul == std::string::npos ? input : input.substr(nul + 1));

    const Outcome itself = diff(older, older, false);
    const Outcome shownOlder = show(older);
    if ((itself.code == ExitCodes::kFault) != (shownOlder.code == ExitCodes::kFault)) {
        propertyFailed(kTarget, "show and diff do not read the same file alike");
    }
    if (itself.code != ExitCodes::kFault && itself.code != ExitCodes::kSame) {
        propertyFailed(kTarget, "a file compared with itself differs: " + itself.out);
    }
    const Outcome text = diff(older, newer, false);
    const Outcome json = diff(older, newer, true);
    const Outcome reversed = diff(newer, older, false);
    if (text.code != json.code || text.code != reversed.code) {
        propertyFailed(kTarget, "diff, diff --json and diff NEW OLD end differently");
    }
    if (linesOf(text.out, false) != linesOf(json.out, true)) {
        propertyFailed(kTarget, "diff and diff --json give different numbers of lines");
    }
    const Outcome shownNewer = show(newer);
    if (text.code != ExitCodes::kFault && shownOlder.out == shownNewer.out && text.code != ExitCodes::kSame) {
        propertyFailed(kTarget, "two files shown alike differ: " + text.out);
    }
    return 0;
}
