#include "DemoCommand.h"

#include <CLI/CLI.hpp>

#include <utility>

#include "DemoJob.h"
#include "ExitCodes.h"
#include "JobLoader.h"
#include "JobRunner.h"

namespace scrivix::cli {

using host::JobRunner;
using job::Job;
using job::JobLoader;

CLI::App* DemoCommand::addTo(CLI::App& app, Options& options)
{
    CLI::App* demo = app.add_subcommand("demo", "Run the bundled example job into a folder, overwriting, "
                                                "and print the paths written.");
    demo->add_option("DIR", options.folder, "the folder of the files")->capture_default_str();
    return demo;
}

int DemoCommand::run(const Options& options, std::ostream& out, std::ostream& errors)
{
    int result = ExitCodes::kAllWritten;
    for (const DemoJobText& text : demoJobTexts(options.folder)) {
        Job job = JobLoader().loadText(text.json, text.name);
        JobRunner runner(out, errors);
        if (!runner.run(std::move(job))) {
            result = ExitCodes::kWriterFailed;
        }
        for (const std::string& file : runner.writtenFiles()) {
            out << file << "\n";
        }
    }
    return result;
}

}  // namespace scrivix::cli
