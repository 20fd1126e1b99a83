#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <new>

#include "DemoCommand.h"
#include "DiffCommand.h"
#include "ExitCodes.h"
#include "OneLine.h"
#include "ReadCommand.h"
#include "RunCommand.h"
#include "ShowCommand.h"
#include "ToolError.h"

namespace scrivix::cli {

using base::ToolError;

namespace {

// A command of the table: its subcommand of the command line, the options that the parse fills,
// and its run.
class TableEntry {
public:
    virtual ~TableEntry() = default;
    virtual bool parsed() const = 0;
    virtual int run(std::ostream& out, std::ostream& errors) const = 0;
};

template <typename Command>
class CommandEntry final : public TableEntry {
public:
    explicit CommandEntry(CLI::App& app) : subcommand(Command::addTo(app, options)) {}

    bool parsed() const override { return subcommand->parsed(); }
    int run(std::ostream& out, std::ostream& errors) const override { return Command::run(options, out, errors); }

private:
    typename Command::Options options;
    CLI::App* subcommand;
};

template <typename Command>
std::unique_ptr<TableEntry> entry(CLI::App& app)
{
    return std::make_unique<CommandEntry<Command>>(app);
}

}  // namespace

// Memory that runs out anywhere, in the parse as in a command, ends the command with one line;
// what the command made is freed on the way out, and the line itself takes no memory.
int CommandLine::run(int argc, const char* const* argv, std::ostream& out, std::ostream& errors)
{
    try {
        return parseAndRun(argc, argv, out, errors);
    } catch (const std::bad_alloc&) {
        errors << "scrivix: out of memory\n";
    }
    return ExitCodes::kFault;
}

int CommandLine::parseAndRun(int argc, const char* const* argv, std::ostream& out, std::ostream& errors)
{
    CLI::App app("Writes part table files, import profiles and Verilog module skeletons from a job file, and "
                 "reads part table files back into jobs, compares them and shows them without alignment.",
                 "scrivix");
    app.set_version_flag("--version", SCRIVIX_VERSION);
    app.require_subcommand(1);
    // The commands, in the order the help lists them.
    const std::unique_ptr<TableEntry> commands[] = {entry<RunCommand>(app), entry<DemoCommand>(app),
                                                    entry<ReadCommand>(app), entry<DiffCommand>(app),
                                                    entry<ShowCommand>(app)};

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return app.exit(error, out, errors);
        }
        errors << base::oneLine(std::string("scrivix: ") + error.what()) << "\n";
        return ExitCodes::kFault;
    }
    try {
        for (const std::unique_ptr<TableEntry>& command : commands) {
            if (command->parsed()) {
                return command->run(out, errors);
            }
        }
    } catch (const ToolError& error) {
        errors << error.line() << "\n";
    }
    return ExitCodes::kFault;
}

int CommandLine::run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors)
{
    std::vector<const char*> argv{"scrivix"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return run(static_cast<int>(argv.size()), argv.data(), out, errors);
}

}  // namespace scrivix::cli
