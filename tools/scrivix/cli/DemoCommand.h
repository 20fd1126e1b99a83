#pragma once

// scrivix demo [DIR]
//
// Runs the bundled example jobs (DemoJob) into DIR, ./scrivix-demo unless given, overwriting, and
// prints the path of every file written on out. Exit codes (ExitCodes): 0 everything written, 1 a
// writer reported a failure (its messages on errors).

#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace scrivix::cli {

class DemoCommand {
public:
    struct Options {
        std::string folder = "scrivix-demo";
    };

    // Adds the command, its argument and its help to the command line, which fills options.
    static CLI::App* addTo(CLI::App& app, Options& options);

    static int run(const Options& options, std::ostream& out, std::ostream& errors);
};

}  // namespace scrivix::cli
