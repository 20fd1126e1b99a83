#pragma once

// scrivix run JOB
//
// Loads the job file JOB (JSON), and every CSV table it names, checks it whole and runs every
// section present in the order partTable, importProfile, entity. Exit codes (ExitCodes): 0 everything
// written, 1 a writer reported a failure (its messages on errors), 2 a fault of the job, which then
// runs not at all.

#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace scrivix::cli {

class RunCommand {
public:
    struct Options {
        std::string job;
    };

    // Adds the command, its arguments and their help to the command line, which fills options.
    static CLI::App* addTo(CLI::App& app, Options& options);

    // Entity lines without a file go to out; the writers' messages and the progress of large CSV
    // tables to errors. A fault of the job throws ToolError.
    static int run(const Options& options, std::ostream& out, std::ostream& errors);
};

}  // namespace scrivix::cli
