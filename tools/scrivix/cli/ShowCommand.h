#pragma once

// scrivix show FILE [--separation TEXT] [--delimiter TEXT]
//
// Reads a part table file as `scrivix read` reads it and prints its content without the
// alignment (PtfPlainText): a line for each PART line, global property line, header line, part
// row and END_PART, with the file's marks and without padding, so that a text diff of two
// versions shows the rows that changed and nothing of the widths. As git's text conversion of
// part table files (docs/diff.md), `git diff` and `git log -p` show the changed rows only.
//
// Exit codes (ExitCodes): 0 the content printed; 2 a fault (usage, FILE cannot be read, is not a part table
// file or breaks off): one line "scrivix: PLACE: PROBLEM" on errors, and nothing on out.

#include <ostream>
#include <string>

#include "MarkOptions.h"

namespace CLI {
class App;
}

namespace scrivix::cli {

class ShowCommand {
public:
    struct Options {
        std::string file;
        MarkOptions marks;
    };

    // Adds the command, its arguments and their help to the command line, which fills options.
    static CLI::App* addTo(CLI::App& app, Options& options);

    // The lines go to out. A fault throws ToolError.
    static int run(const Options& options, std::ostream& out, std::ostream& errors);
};

}  // namespace scrivix::cli
