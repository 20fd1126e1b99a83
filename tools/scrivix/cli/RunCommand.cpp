/*
 * Declares the run command and carries it out: the whole job is loaded first, then handed to the
 * runner, whose true or false becomes the exit code.
 */
#include "RunCommand.h"

#include <CLI/CLI.hpp>

#include <utility>

#include "ExitCodes.h"
#include "JobLoader.h"
#include "JobRunner.h"
#include "ProgressDisplay.h"

namespace scrivix::cli {

using base::ProgressDisplay;
using host::JobRunner;
using job::Job;
using job::JobLoader;

CLI::App* RunCommand::addTo(CLI::App& app, Options& options)
{
    CLI::App* run = app.add_subcommand("run", "Run every section of a job file (JSON), in the order "
                                              "partTable, importProfile, entity.");
    run->add_option("JOB", options.job, "the job file")->required();
    return run;
}

int RunCommand::run(const Options& options, std::ostream& out, std::ostream& errors)
{
    ProgressDisplay progress;
    // A fault leaves here as an exception, before a JobRunner exists, so that no section has run
    // by then.
    Job job = JobLoader(&progress).loadFile(options.job);
    return JobRunner(out, errors).run(std::move(job)) ? ExitCodes::kAllWritten : ExitCodes::kWriterFailed;
}

}  // namespace scrivix::cli
