#include "ReadCommand.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <system_error>

#include "ExitCodes.h"
#include "FileBytes.h"
#include "JobFolderWriter.h"
#include "ProgressDisplay.h"
#include "ReadingChoice.h"
#include "ToolError.h"

namespace scrivix::cli {

using base::FileBytes;
using base::ToolError;

namespace fs = std::filesystem;

namespace {

// The file that the job of standard input writes.
constexpr char kStandardInputFile[] = "standard-input.ptf";

// The name as a disk that ignores case compares it: ASCII letters in lower case, and the long s
// ("\u017f"), which such a disk takes for "s", as "s".
std::string folded(const std::string& name)
{
    std::string result;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "\xC5\xBF") == 0) {
            result += 's';
            ++i;
        } else {
            const char c = name[i];
            result += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return result;
}

// A name of the job folder's own, in any case: on a disk that ignores case, the file would take
// the place of job.json or of a folder of the job.
bool isReservedName(const std::string& name)
{
    const std::string key = folded(name);
    return key == read::kJobFile || key == read::kTableFolder || key == read::kBlockFolder;
}

}  // namespace

CLI::App* ReadCommand::addTo(CLI::App& app, Options& options)
{
    CLI::App* read = app.add_subcommand(
        "read", "Read a part table file into a job: DIR/job.json and one CSV table per logical part in "
                "DIR/tables, from which `scrivix run job.json`, run inside DIR, writes DIR/<FILE's name> byte "
                "for byte equal to FILE. The job is checked before DIR is made: its blocks are laid out in memory by "
                "the writer's own layout and compared with FILE.");
    read->add_option("FILE", options.file,
                     "the part table file; - for standard input (the job then writes "
                     "standard-input.ptf)")
        ->required();
    read->add_option("DIR", options.folder, "the folder of the job: made, or empty")->required();
    MarkOptions::addTo(*read, options.marks);
    read->footer("Exit codes: 0 the job writes FILE exactly; 1 DIR is made, but the job writes some lines of FILE "
                 "differently (the first of them are named on standard error); 2 a fault, and DIR is not made. "
                 "See docs/read.md.");
    return read;
}

int ReadCommand::run(const Options& options, std::ostream&, std::ostream& errors)
{
    options.marks.check();
    checkFolder(options.folder);
    const std::string name = outputName(options.file);
    FileBytes bytes;
    bytes.readInputOrThrow(options.file);
    base::ProgressDisplay progress;
    const read::JobFolderReading reading =
        read::readIntoJobFolder(bytes.view(), FileBytes::nameOf(options.file), name, options.marks.separation,
                                options.marks.delimiter, &progress);
    progress.finish();
    read::writeJobFolder(options.folder, reading.files);
    for (const ToolError& message : reading.messages) {
        errors << message.line() << "\n";
    }
    return reading.exact ? ExitCodes::kExact : ExitCodes::kNotExact;
}

// A missing folder passes, as it is made later. The status follows symbolic links, so a link to an
// empty folder passes too.
void ReadCommand::checkFolder(const std::string& folder)
{
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) {
        return;
    }
    if (!fs::is_directory(status)) {
        throw ToolError(folder, "exists and is not a folder");
    }
    // A folder that cannot be listed is refused as well, with the same message as one that holds
    // something.
    if (!fs::is_empty(folder, error) || error) {
        throw ToolError(folder, "the folder exists and is not empty");
    }
}

// The job writes the file under its own name into the folder, beside job.json, tables/ and blocks/.
// A job's paths take "\\" for "/", so a name that holds one cannot be kept.
std::string ReadCommand::outputName(const std::string& file)
{
    if (file == FileBytes::kStandardInput) {
        return kStandardInputFile;
    }
    const std::string name = fs::path(file).filename().string();
    if (name.empty() || name == "." || name == "..") {
        throw ToolError(file, "names no file");
    }
    if (name.find('\\') != std::string::npos) {
        throw ToolError(file, "its name holds \"\\\", which a job's paths take for \"/\"; rename the file first");
    }
    if (isReservedName(name)) {
        throw ToolError(file, "its name is one that the job folder takes for itself; rename the file first");
    }
    return name;
}

}  // namespace scrivix::cli
