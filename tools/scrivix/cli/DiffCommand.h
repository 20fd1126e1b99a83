#pragma once

// scrivix diff OLD NEW [--order] [--json] [--separation TEXT] [--delimiter TEXT]
//
// Reads two part table files as `scrivix read` reads them and prints what differs in what they
// hold, one line for each change, in the order of the files: blocks added or removed, global
// properties added, removed or changed, key, injected and additional property names added or
// removed, key properties made optional or not and their defaults changed, part rows (paired by
// their keys) added, removed or changed. Padding, column widths, the marks and the order of a
// row's additional pairs do not count; an item that only moved counts with --order. --json prints
// each change as a line of JSON. The forms of the lines are in docs/diff.md.
//
// Exit codes (ExitCodes), as diff(1) has them: 0 the files hold the same; 1 they differ; 2 a fault
// (usage, a file that cannot be read, is not a part table file or breaks off): one line
// "scrivix: PLACE: PROBLEM" on errors, and nothing on out.

#include <ostream>
#include <string>

#include "MarkOptions.h"

namespace CLI {
class App;
}

namespace scrivix::cli {

class DiffCommand {
public:
    struct Options {
        std::string older;
        std::string newer;
        bool order = false;
        bool json = false;
        MarkOptions marks;
    };

    // Adds the command, its arguments and their help to the command line, which fills options.
    static CLI::App* addTo(CLI::App& app, Options& options);

    // The lines go to out. A fault throws ToolError.
    static int run(const Options& options, std::ostream& out, std::ostream& errors);
};

}  // namespace scrivix::cli
