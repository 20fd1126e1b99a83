// The command line of scrivix: "run JOB.json", "demo [DIR]", "read FILE DIR", "diff OLD NEW", "show FILE",
// --help and --version, each command from a file of its own. Exit codes: 0 everything written, 1 a
// writer reported a failure (read: the job does not write the file exactly; diff: the files differ),
// 2 a usage or job-file fault (read, diff, show: a fault of a file or the folder), with one line
// "scrivix: PLACE: PROBLEM" on standard error.

#include <CLI/CLI.hpp>

#include <iostream>
#include <new>

#include "DemoCommand.h"
#include "DiffCommand.h"
#include "InterruptCleanup.h"
#include "JobRunner.h"
#include "OneLine.h"
#include "ReadCommand.h"
#include "RunCommand.h"
#include "ShowCommand.h"
#include "ToolError.h"

int main(int argc, char** argv)
{
    scrivix::cli::installInterruptCleanup();
    CLI::App app("Writes part table files, import profiles and Verilog module skeletons from a job file, and "
                 "reads part table files back into jobs, compares them and shows them without alignment.",
                 "scrivix");
    app.set_version_flag("--version", SCRIVIX_VERSION);
    app.require_subcommand(1);
    RunCommand::Options runOptions;
    CLI::App* run = RunCommand::addTo(app, runOptions);
    DemoCommand::Options demoOptions;
    CLI::App* demo = DemoCommand::addTo(app, demoOptions);
    ReadCommand::Options readOptions;
    CLI::App* read = ReadCommand::addTo(app, readOptions);
    DiffCommand::Options diffOptions;
    CLI::App* diff = DiffCommand::addTo(app, diffOptions);
    ShowCommand::Options showOptions;
    CLI::App* show = ShowCommand::addTo(app, showOptions);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return app.exit(error);
        }
        std::cerr << scrivix::base::oneLine(std::string("scrivix: ") + error.what()) << "\n";
        return JobRunner::kJobFault;
    }
    try {
        if (run->parsed()) {
            return RunCommand(std::cout, std::cerr).run(runOptions);
        }
        if (demo->parsed()) {
            return DemoCommand(std::cout, std::cerr).run(demoOptions);
        }
        if (read->parsed()) {
            return ReadCommand(std::cerr).run(readOptions);
        }
        if (diff->parsed()) {
            return DiffCommand(std::cout).run(diffOptions);
        }
        if (show->parsed()) {
            return ShowCommand(std::cout).run(showOptions);
        }
    } catch (const ToolError& error) {
        std::cerr << error.line() << "\n";
    } catch (const std::bad_alloc&) {
        std::cerr << "scrivix: out of memory\n";
    }
    return JobRunner::kJobFault;
}
