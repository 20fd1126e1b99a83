/*
 * Runs a program as a child process, or the command line inside this process, and gathers the
 * result. Both ways of starting a child build a Command before the fork and hand it to
 * execInChild, which redirects, changes folder and executes. ofProgram then reads two pipes until
 * both close and reaps the child, while start discards the output and leaves the reaping to its
 * caller.
 */
#include "ToolRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <utility>

#include "CommandLine.h"

namespace {

// Makes one read of at most 4096 bytes, so longer output takes several rounds of the caller's
// poll. A read that gives no bytes clears open, which takes this pipe out of the loop.
void drain(int fd, std::string& into, bool& open)
{
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
    } else {
        open = false;
    }
}

// What the child executes, made before the fork: the program, its arguments, and the entries that
// it adds to the environment, which the child has as it is when it executes (a hold point's
// settings made in the child stay).
struct Command {
    std::string program;
    std::vector<std::string> strings;
    std::vector<char*> argv;
    std::vector<char*> environment;

    Command(std::string path, const std::vector<std::string>& args, const std::vector<std::string>& entries)
        : program(std::move(path))
    {
        // argv and environment point into strings, so all texts go in first: a later push_back
        // could move them and leave the pointers dangling.
        strings.push_back(program);
        strings.insert(strings.end(), args.begin(), args.end());
        strings.insert(strings.end(), entries.begin(), entries.end());
        // Index 0 is the program, hence <=. With two arguments, strings 0 to 2 go to argv and the
        // entries start at 3.
        for (std::size_t i = 0; i <= args.size(); ++i) {
            argv.push_back(strings[i].data());
        }
        argv.push_back(nullptr);
        for (std::size_t i = args.size() + 1; i < strings.size(); ++i) {
            environment.push_back(strings[i].data());
        }
    }
};

[[noreturn]] void execInChild(Command& command, const std::string& folder, int outFd, int errFd)
{
    if (dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0) {
        // _exit skips the exit handlers and stream buffers copied from the parent, which exit
        // would run and flush a second time.
        _exit(127);
    }
    for (char* entry : command.environment) {
        putenv(entry);
    }
    execv(command.program.c_str(), command.argv.data());
    _exit(127);
}

}  // namespace

ToolRun ToolRun::of(const std::vector<std::string>& args, const std::string& folder,
                    const std::function<void()>& inChild)
{
    return ofProgram(SCRIVIX_TOOL_PATH, args, folder, {}, inChild);
}

std::string ToolRun::toolPath() { return SCRIVIX_TOOL_PATH; }

ToolRun ToolRun::ofProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                           const std::vector<std::string>& environment, const std::function<void()>& inChild)
{
    Command command(program, args, environment);
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        // Runs before the redirection and the chdir, so it still has the parent's output streams
        // and current folder.
        if (inChild) {
            inChild();
        }
        execInChild(command, folder, outPipe[1], errPipe[1]);
    }
    // While the parent held a write end, its reads would never reach the end of the output.
    close(outPipe[1]);
    close(errPipe[1]);
    ToolRun run;
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        // Both pipes are watched together, since a child blocked on one full pipe would never
        // close the other. poll ignores an entry with descriptor -1.
        pollfd fds[2] = {{outOpen ? outPipe[0] : -1, POLLIN, 0}, {errOpen ? errPipe[0] : -1, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            break;
        }
        if (outOpen && fds[0].revents != 0) {
            drain(outPipe[0], run.out, outOpen);
        }
        if (errOpen && fds[1].revents != 0) {
            drain(errPipe[0], run.err, errOpen);
        }
    }
    close(outPipe[0]);
    close(errPipe[0]);
    int state = 0;
    waitpid(child, &state, 0);
    // A child ended by a signal gives 128 plus its number: SIGKILL, 9, gives 137.
    run.exitCode = WIFEXITED(state) ? WEXITSTATUS(state) : 128 + WTERMSIG(state);
    return run;
}

ToolRun ToolRun::inProcess(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.exitCode = scrivix::cli::CommandLine::run(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

int ToolRun::start(const std::vector<std::string>& args, const std::string& folder,
                   const std::function<void()>& inChild)
{
    Command command(SCRIVIX_TOOL_PATH, args, {});
    // The exec closes this descriptor, but the copies that dup2 makes on the output streams stay
    // open.
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) {
        throw std::runtime_error("cannot open /dev/null");
    }
    const pid_t child = fork();
    if (child < 0) {
        close(nowhere);
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        if (inChild) {
            inChild();
        }
        execInChild(command, folder, nowhere, nowhere);
    }
    close(nowhere);
    return child;
}
