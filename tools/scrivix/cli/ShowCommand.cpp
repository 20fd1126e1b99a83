/*
 * Declares the show command and carries it out: the marks are checked, the file is read into a
 * model, and the model is printed as plain text.
 */
#include "ShowCommand.h"

#include <CLI/CLI.hpp>

#include "ExitCodes.h"
#include "PtfPlainText.h"
#include "ReadingChoice.h"
#include "ToolError.h"

namespace scrivix::cli {

using base::ToolError;
using ptf::PtfModel;

CLI::App* ShowCommand::addTo(CLI::App& app, Options& options)
{
    CLI::App* show = app.add_subcommand(
        "show", "Print the content of a part table file without its alignment, one part row per line, the same "
                "whatever the widths of its columns: for `git diff` through a text conversion (docs/diff.md).");
    show->add_option("FILE", options.file, "the part table file; - for standard input")->required();
    MarkOptions::addTo(*show, options.marks);
    show->footer("Exit codes: 0 the content printed; 2 a fault. See docs/diff.md.");
    return show;
}

int ShowCommand::run(const Options& options, std::ostream& out, std::ostream&)
{
    const MarkOptions& marks = options.marks;
    marks.check();
    // The model is complete before the first line is written, so a fault in reading leaves out
    // empty.
    const PtfModel model =
        read::chooseReadingOfFile(options.file, marks.separation, marks.delimiter, read::Check::ToChoose).model;
    compare::PtfPlainText(model).write(out);
    // A buffered stream may report a failed write only when it is flushed; without this, a full
    // disk could still end in kShown.
    out.flush();
    if (!out) {
        throw ToolError("standard output", "cannot be written");
    }
    return ExitCodes::kShown;
}

}  // namespace scrivix::cli
