#pragma once

// scrivix read FILE DIR [--separation TEXT] [--delimiter TEXT]
//
// Reads a part table file, makes the job that writes it again (job.json and one CSV table per
// logical part), runs the writer on that job to check that it gives FILE byte for byte, and writes
// the job into DIR, which must be missing or empty. The separation character and the delimiter
// are those that the file shows, or those given where it does not show them.
//
// Exit codes (ExitCodes): 0 the job writes FILE exactly; 1 DIR is written, but the job writes some lines of
// FILE differently, and the first of them are named on errors; 2 a fault (usage, FILE unreadable,
// not a part table file or broken off, DIR not empty or not writable): one line
// "scrivix: PLACE: PROBLEM" on errors, and DIR is not created.

#include <ostream>
#include <string>

#include "MarkOptions.h"

namespace CLI {
class App;
}

namespace scrivix::cli {

class ReadCommand {
public:
    struct Options {
        std::string file;
        std::string folder;
        MarkOptions marks;
    };

    // Adds the command, its arguments and their help to the command line, which fills options.
    static CLI::App* addTo(CLI::App& app, Options& options);

    // What the reading says of the file goes to errors. A fault throws ToolError.
    static int run(const Options& options, std::ostream& out, std::ostream& errors);

private:
    static void checkFolder(const std::string& folder);
    static std::string outputName(const std::string& file);
};

}  // namespace scrivix::cli
