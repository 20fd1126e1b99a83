#pragma once

// The command line of scrivix: "run JOB.json", "demo [DIR]", "read FILE DIR", "diff OLD NEW",
// "show FILE", --help and --version, each command from a file of its own, all in one table. What
// the program does, in this process: the program (main), the tests and the fuzz targets run the
// commands through it. Exit codes (ExitCodes): 0 and 1 as each command has them, 2 a usage fault or
// a fault of a job or of a file or folder, with one line "scrivix: PLACE: PROBLEM" on errors; memory
// that runs out anywhere gives 2 and the line "scrivix: out of memory".

#include <ostream>
#include <string>
#include <vector>

namespace scrivix::cli {

class CommandLine {
public:
    // Parses the arguments (argv[0] the program's name) and runs the command they name: what it
    // prints goes to out, and its messages, faults and usage faults to errors; --help and --version
    // print to out. The exit code.
    static int run(int argc, const char* const* argv, std::ostream& out, std::ostream& errors);
    // The same of the arguments after the program's name.
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors);

private:
    static int parseAndRun(int argc, const char* const* argv, std::ostream& out, std::ostream& errors);
};

}  // namespace scrivix::cli
