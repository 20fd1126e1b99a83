/*
 * Loads a job completely before running it, so a fault found while loading throws before a writer
 * starts.
 */
#include "RunCommand.h"

#include <CLI/CLI.hpp>

#include <utility>

#include "JobLoader.h"
#include "JobRunner.h"
#include "ProgressDisplay.h"

CLI::App* RunCommand::addTo(CLI::App& app, Options& options)
{
    CLI::App* run = app.add_subcommand("run", "Run every section of a job file (JSON), in the order "
                                              "partTable, importProfile, entity.");
    run->add_option("JOB", options.job, "the job file")->required();
    return run;
}

RunCommand::RunCommand(std::ostream& out, std::ostream& errors) : out(out), errors(errors) {}

int RunCommand::run(const Options& options)
{
    ProgressDisplay progress;
    // The loader gets a pointer to the display, which therefore has to be declared first and
    // outlive the load. The job is then handed over to the runner.
    Job job = JobLoader(&progress).loadFile(options.job);
    return JobRunner(out, errors).run(std::move(job));
}
