/*
 * Sets up the command line, runs the one subcommand chosen and turns the outcome into the exit
 * code of the process. The variables that receive the arguments are bound while the commands are
 * declared, filled by the parse and read only afterwards. Usage errors, tool faults and lack of
 * memory each become a message on standard error and the same fault code. The run and demo paths
 * share the loader and runner, but demo goes through several bundled texts and combines their
 * results.
 */
#include "ScrivixCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <new>

#include "DemoJob.h"
#include "JobLoader.h"
#include "JobRunner.h"
#include "ProgressDisplay.h"
#include "ReadCommand.h"
#include "ToolError.h"

int ScrivixCommand::main(int argc, char** argv)
{
    CLI::App app("Writes part table files, import profiles and Verilog module skeletons from a job file, and "
                 "reads part table files back into jobs.",
                 "scrivix");
    app.set_version_flag("--version", SCRIVIX_VERSION);
    // Exactly one subcommand must be given, and the dispatch below relies on it: what is neither
    // read nor run can only be demo.
    app.require_subcommand(1);

    std::string jobPath;
    CLI::App* run = app.add_subcommand("run", "Run every section of a job file (JSON), in the order "
                                              "partTable, importProfile, entity.");
    run->add_option("JOB", jobPath, "the job file")->required();

    // The default has to be set before the option is added, because capture_default_str takes the
    // value for the help text from it.
    std::string folder = "scrivix-demo";
    CLI::App* demo = app.add_subcommand("demo", "Run the bundled example job into a folder, overwriting, "
                                                "and print the paths written.");
    demo->add_option("DIR", folder, "the folder of the files")->capture_default_str();

    ReadCommand::Options readOptions;
    std::string separation;
    std::string delimiter;
    CLI::App* read = app.add_subcommand(
        "read", "Read a part table file into a job: DIR/job.json and one CSV table per logical part in "
                "DIR/tables, from which `scrivix run job.json`, run inside DIR, writes DIR/<FILE's name> byte "
                "for byte equal to FILE. The job is checked by running the writer on it before DIR is made.");
    read->add_option("FILE", readOptions.file, "the part table file")->required();
    read->add_option("DIR", readOptions.folder, "the folder of the job: made, or empty")->required();
    CLI::Option* separationOption = read->add_option(
        "--separation", separation, "the separation character of the file, where the file does not show it");
    CLI::Option* delimiterOption =
        read->add_option("--delimiter", delimiter, "the delimiter of the file, where the file does not show it");
    read->footer("Exit codes: 0 the job writes FILE exactly; 1 DIR is made, but the job writes some lines of FILE "
                 "differently (the first of them are named on standard error); 2 a fault, and DIR is not made. "
                 "See docs/read.md.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // The library also reports --help and --version by throwing, with the success code;
        // app.exit prints their text and returns 0. Real usage errors skip it, so that they exit
        // with the tool's own fault code and not one of the library's.
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return app.exit(error);
        }
        std::cerr << "scrivix: " << error.what() << "\n";
        return JobRunner::jobFault;
    }
    try {
        if (read->parsed()) {
            if (separationOption->count() > 0) {
                readOptions.separation = separation;
            }
            if (delimiterOption->count() > 0) {
                readOptions.delimiter = delimiter;
            }
            return ReadCommand(std::cerr).run(readOptions);
        }
        return run->parsed() ? runJob(jobPath) : runDemo(folder);
    } catch (const ToolError& error) {
        std::cerr << error.line() << "\n";
    } catch (const std::bad_alloc&) {
        std::cerr << "scrivix: out of memory\n";
    }
    // Reached only after one of the handlers above has printed its message, as each path through
    // the try block returns.
    return JobRunner::jobFault;
}

int ScrivixCommand::runJob(const std::string& path)
{
    ProgressDisplay progress;
    Job job = JobLoader(&progress).loadFile(path);
    return JobRunner(std::cout, std::cerr).run(std::move(job));
}

// A writer's failure in one text does not stop the later ones, but it fixes the result: a later
// success does not set it back. A ToolError from loading does end the loop, and main reports it.
int ScrivixCommand::runDemo(const std::string& folder)
{
    int result = JobRunner::allWritten;
    for (const DemoJob::Text& text : DemoJob::texts(folder)) {
        Job job = JobLoader().loadText(text.json, text.name);
        // A fresh runner for each text keeps the list of written files to that text, so no path
        // from an earlier one is printed again.
        JobRunner runner(std::cout, std::cerr);
        if (runner.run(std::move(job)) != JobRunner::allWritten) {
            result = JobRunner::writerFailed;
        }
        // Printed whatever the run returned, so the files that were written are listed even when a
        // writer failed.
        for (const std::string& file : runner.writtenFiles()) {
            std::cout << file << "\n";
        }
    }
    return result;
}
