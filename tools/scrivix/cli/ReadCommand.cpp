#include "ReadCommand.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <system_error>
#include <utility>

#include "FileBytes.h"
#include "PtfFileReader.h"
#include "PtfJobBuilder.h"
#include "PtfLines.h"
#include "ToolError.h"

namespace fs = std::filesystem;

CLI::App* ReadCommand::addTo(CLI::App& app, Options& options)
{
    CLI::App* read = app.add_subcommand(
        "read", "Read a part table file into a job: DIR/job.json and one CSV table per logical part in "
                "DIR/tables, from which `scrivix run job.json`, run inside DIR, writes DIR/<FILE's name> byte "
                "for byte equal to FILE. The job is checked by running the writer on it before DIR is made.");
    read->add_option("FILE", options.file, "the part table file")->required();
    read->add_option("DIR", options.folder, "the folder of the job: made, or empty")->required();
    read->add_option_function<std::string>(
        "--separation", [&options](const std::string& text) { options.separation = text; },
        "the separation character of the file, where the file does not show it");
    read->add_option_function<std::string>(
        "--delimiter", [&options](const std::string& text) { options.delimiter = text; },
        "the delimiter of the file, where the file does not show it");
    read->footer("Exit codes: 0 the job writes FILE exactly; 1 DIR is made, but the job writes some lines of FILE "
                 "differently (the first of them are named on standard error); 2 a fault, and DIR is not made. "
                 "See docs/read.md.");
    return read;
}

ReadCommand::ReadCommand(std::ostream& errors) : errors(errors) {}

int ReadCommand::run(const Options& options)
{
    checkOptions(options);
    checkFolder(options.folder);
    const std::string name = outputName(options.file);
    FileBytes bytes;
    std::string reason;
    if (!bytes.read(options.file, reason)) {
        throw ToolError(options.file, "cannot be read: " + reason);
    }
    const std::string_view text = bytes.view();
    const PtfFileReader reader(text, options.file);
    const Reading reading = bestReading(options, reader, text, name);
    scrivix::read::writeJobFolder(options.folder, reading.files);
    report(options, reader.lines(), reading);
    return reading.check.exact && reader.lines().crLfEnds() == 0 ? 0 : 1;
}

void ReadCommand::checkOptions(const Options& options)
{
    if (options.separation && options.separation->empty()) {
        throw ToolError("--separation", "expected a text of one character or more");
    }
    if (options.delimiter && options.delimiter->empty()) {
        throw ToolError("--delimiter", "expected a text of one character or more");
    }
}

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
    if (!fs::is_empty(folder, error) || error) {
        throw ToolError(folder, "the folder exists and is not empty");
    }
}

// The job writes the file under its own name into the folder, beside job.json and tables/.
std::string ReadCommand::outputName(const std::string& file)
{
    std::string name = fs::path(file).filename().string();
    const std::size_t backslash = name.rfind('\\');
    name = backslash == std::string::npos ? name : name.substr(backslash + 1);
    if (name.empty() || name == "." || name == "..") {
        throw ToolError(file, "names no file");
    }
    if (name == scrivix::read::kJobFile || name == scrivix::read::kTableFolder) {
        throw ToolError(file, "its name is one that the job folder takes for itself; rename the file first");
    }
    return name;
}

// Each reading of the marks that the lines allow is tried until one gives the file exactly; when
// none does, the first that reads the file stands. When none reads it, the first one's fault is
// the file's.
ReadCommand::Reading ReadCommand::bestReading(const Options& options, const PtfFileReader& reader,
                                              std::string_view text, const std::string& name) const
{
    const PtfLines& lines = reader.lines();
    const std::string lfText = lines.crLfEnds() > 0 ? lines.withLfEnds() : std::string();
    const std::string_view expected = lines.crLfEnds() > 0 ? std::string_view(lfText) : text;
    std::optional<Reading> best;
    std::optional<ToolError> firstFault;
    for (const PtfModel::Marks& marks : reader.marks(options.separation, options.delimiter)) {
        Reading reading;
        try {
            PtfModel model = reader.read(marks);
            scrivix::read::BuiltJob built = scrivix::read::buildJob(model, name);
            reading.files = scrivix::read::jobFolderFiles(built.job, std::move(built.tables));
            reading.check = scrivix::read::checkRegeneration(std::move(built.job), expected);
            reading.problems = std::move(model.problems);
        } catch (const ToolError& fault) {
            if (!firstFault) {
                firstFault = fault;
            }
            continue;
        }
        if (!best || reading.check.exact) {
            best = std::move(reading);
        }
        if (best->check.exact) {
            break;
        }
    }
    if (!best) {
        throw *firstFault;
    }
    return std::move(*best);
}

void ReadCommand::report(const Options& options, const PtfLines& lines, const Reading& reading) const
{
    if (lines.crLfEnds() > 0) {
        errors << ToolError(options.file, "the lines end with CR LF; the job writes LF line ends").line() << "\n";
    }
    for (const scrivix::read::Regeneration::Difference& difference : reading.check.first) {
        std::size_t byteInLine = difference.byteInLine;
        const std::string problem = problemOf(reading, difference, byteInLine);
        errors << ToolError(lines.place(options.file, difference.line, byteInLine), problem).line() << "\n";
    }
    const std::size_t more = reading.check.differingLines - reading.check.first.size();
    if (more > 0) {
        errors << ToolError(options.file, std::to_string(more) + " more lines that the job writes differently").line()
               << "\n";
    }
}

// What the reader found wrong with the line, where it found something; else how the lines part.
std::string ReadCommand::problemOf(const Reading& reading, const scrivix::read::Regeneration::Difference& difference,
                                   std::size_t& byteInLine)
{
    for (const PtfModel::Problem& problem : reading.problems) {
        if (problem.line == difference.line) {
            byteInLine = problem.byteInLine;
            return "not written again exactly: " + problem.text;
        }
    }
    switch (difference.kind) {
    case scrivix::read::Regeneration::Difference::Kind::MissingFromFile:
        return "the job writes a line here that the file does not hold";
    case scrivix::read::Regeneration::Difference::Kind::NotWritten:
        return "the job does not write this line";
    case scrivix::read::Regeneration::Difference::Kind::Differs:
        break;
    }
    return "the job writes this line differently from here";
}
