#include "DemoCommand.h"

#include <CLI/CLI.hpp>

#include <utility>

#include "DemoJob.h"
#include "ExitCodes.h"
#include "JobLoader.h"
#include "JobRunner.h"
#include "LBFile.h"
#include "LBFileOutputStream.h"
#include "LBString.h"
#include "ToolError.h"

namespace scrivix::cli {

using base::ToolError;
using host::JobRunner;
using job::Job;
using job::JobLoader;

namespace {

// A file of the demo's folder, its folder made where it is missing; a fault stops the demo.
void writeDemoFile(const std::string& path, const std::string& text)
{
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !LBFile::recursiveMkdir(path.substr(0, slash).c_str())) {
        throw ToolError(path.substr(0, slash), "the folder cannot be made");
    }
    LBFileOutputStream stream(path.c_str(), LBFileOutputStream::Replace);
    if (!stream.write(text.c_str(), 0) || !stream.close()) {
        throw ToolError(path, "cannot be written");
    }
}

}  // namespace

CLI::App* DemoCommand::addTo(CLI::App& app, Options& options)
{
    CLI::App* demo = app.add_subcommand("demo", "Run the bundled example job into a folder, overwriting, "
                                                "and print the paths written.");
    demo->add_option("DIR", options.folder, "the folder of the files")->capture_default_str();
    return demo;
}

// Each job's files go into the folder first: the job as the folder holds it, and its tables, which
// the job run then reads from there.
int DemoCommand::run(const Options& options, std::ostream& out, std::ostream& errors)
{
    int result = ExitCodes::kAllWritten;
    std::string folder = options.folder.empty() ? "." : options.folder;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    const std::string separator = folder == "/" ? "" : "/";
    for (const DemoJobText& text : demoJobTexts(options.folder)) {
        for (const DemoFile& file : text.files) {
            writeDemoFile(folder + separator + file.path, file.text);
            out << folder + separator + file.path << "\n";
        }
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
