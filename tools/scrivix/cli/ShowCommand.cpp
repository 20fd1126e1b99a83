#include "ShowCommand.h"

#include <CLI/CLI.hpp>

#include "PtfPlainText.h"
#include "ReadingChoice.h"
#include "ToolError.h"

CLI::App* ShowCommand::addTo(CLI::App& app, Options& options)
{
    CLI::App* show = app.add_subcommand(
        "show", "Print the content of a part table file without its alignment, one part row per line, the same "
                "whatever the widths of its columns: for `git diff` through a text conversion (docs/diff.md).");
    show->add_option("FILE", options.file, "the part table file")->required();
    MarkOptions::addTo(*show, options.marks);
    show->footer("Exit codes: 0 the content printed; 2 a fault. See docs/diff.md.");
    return show;
}

ShowCommand::ShowCommand(std::ostream& out) : out(out) {}

int ShowCommand::run(const Options& options)
{
    options.marks.check();
    const PtfModel model = scrivix::read::chooseReadingOfFile(options.file, options.marks.separation,
                                                              options.marks.delimiter, scrivix::read::Check::ToChoose)
                               .model;
    scrivix::compare::PtfPlainText(model).write(out);
    out.flush();
    if (!out) {
        throw ToolError("standard output", "cannot be written");
    }
    return 0;
}
