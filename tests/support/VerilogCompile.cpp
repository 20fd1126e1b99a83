/*
 * Writes a Verilog text to a temporary folder, compiles it there through the shell and reads the
 * messages back before the folder is deleted.
 */
#include "VerilogCompile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "TempDir.h"

VerilogCompile VerilogCompile::of(const std::string& iverilog, const std::string& text)
{
    TempDir dir;
    const std::string source = dir.file("module.v");
    const std::string messages = dir.file("messages.txt");
    writeFile(source, text);
    const std::string command =
        "'" + iverilog + "' -g2001 -o '" + dir.file("module.vvp") + "' '" + source + "' >'" + messages + "' 2>&1";
    const int status = std::system(command.c_str());
    VerilogCompile result;
    // std::system gives a wait status, from which the exit code must be taken; -1 stands for a
    // command that could not be started or did not exit normally, such as by a signal.
    result.exitCode = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    result.diagnostics = fileExists(messages) ? readFile(messages) : std::string();
    return result;
}

::testing::AssertionResult iverilogFound(const std::string& iverilog)
{
    if (access(iverilog.c_str(), X_OK) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "iverilog is needed and was not found (\"" << iverilog
                                         << "\"); scripts/setup-deps.sh installs it";
}
