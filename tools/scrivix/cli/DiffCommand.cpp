#include "DiffCommand.h"

#include <CLI/CLI.hpp>

#include <string>
#include <utility>

#include "DiffLines.h"
#include "ExitCodes.h"
#include "FileBytes.h"
#include "PtfComparison.h"
#include "ReadingChoice.h"
#include "ToolError.h"

namespace scrivix::cli {

using base::FileBytes;
using base::ToolError;
using ptf::PtfModel;

namespace {

// A file read as every command reads one; its readings are tried by their jobs only where they
// give different texts.
PtfModel modelOf(const std::string& path, const MarkOptions& marks)
{
    return read::chooseReadingOfFile(path, marks.separation, marks.delimiter, read::Check::ToChoose).model;
}

}  // namespace

CLI::App* DiffCommand::addTo(CLI::App& app, Options& options)
{
    CLI::App* diff = app.add_subcommand(
        "diff", "Compare two part table files by what they hold: one line for each block, global property, "
                "header entry or part row (paired by its keys) that was added, removed or changed, in the order of "
                "the files. Padding and column widths do not count.");
    diff->add_option("OLD", options.older, "the older part table file; - for standard input")->required();
    diff->add_option("NEW", options.newer, "the newer part table file; - for standard input")->required();
    diff->add_flag("--order", options.order,
                   "count an item that only moved: blocks, global properties, key and injected properties, part rows");
    diff->add_flag("--json", options.json, "print each change as a line of JSON");
    MarkOptions::addTo(*diff, options.marks);
    diff->footer("Exit codes: 0 the files hold the same; 1 they differ; 2 a fault. See docs/diff.md.");
    return diff;
}

// The files are read one after the other: a reading works on two threads where the file is large
// already, and its peak of memory then comes on top of one model rather than of another reading.
int DiffCommand::run(const Options& options, std::ostream& out, std::ostream&)
{
    options.marks.check();
    if (options.older == FileBytes::kStandardInput && options.newer == FileBytes::kStandardInput) {
        throw ToolError(FileBytes::kStandardInputName, "only one of OLD and NEW can be read from standard input");
    }
    const PtfModel older = modelOf(options.older, options.marks);
    const PtfModel newer = modelOf(options.newer, options.marks);
    std::string lines;
    const compare::PtfComparison comparison(older, newer, options.order);
    const std::size_t changes = comparison.compare([&](const compare::PtfChange& change) {
        lines += options.json ? compare::DiffLines::json(change) : compare::DiffLines::text(change);
        lines += '\n';
        if (lines.size() >= (std::size_t{1} << 16)) {
            out << lines;
            lines.clear();
        }
    });
    out << lines << std::flush;
    if (!out) {
        throw ToolError("standard output", "cannot be written");
    }
    return changes == 0 ? ExitCodes::kSame : ExitCodes::kDiffer;
}

}  // namespace scrivix::cli
