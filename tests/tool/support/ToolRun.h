#pragma once

#include <functional>
#include <string>
#include <vector>

// One run of the built scrivix binary in a working folder, with what it printed and its exit code.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    // Runs scrivix with args in folder and waits for it; inChild, when given, runs in the child
    // before the exec (a limit of the process set there).
    static ToolRun of(const std::vector<std::string>& args, const std::string& folder,
                      const std::function<void()>& inChild = nullptr);
    // The built scrivix binary, for ofProgram.
    static std::string toolPath();
    // Runs the command line of scrivix with args in this process, in its current folder, as the
    // program runs it (CommandLine).
    static ToolRun inProcess(const std::vector<std::string>& args);
    // Runs another program (its path) with args in folder, with this process's environment and the
    // entries "NAME=VALUE" of environment, and waits for it. inChild, when given, runs in the child
    // before the exec.
    static ToolRun ofProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& folder, const std::vector<std::string>& environment,
                             const std::function<void()>& inChild = nullptr);
    // Starts scrivix with args in folder, what it prints thrown away, and gives its process id at
    // once: the caller waits for it (waitpid). inChild, when given, runs in the child before the exec.
    static int start(const std::vector<std::string>& args, const std::string& folder,
                     const std::function<void()>& inChild = nullptr);
};
