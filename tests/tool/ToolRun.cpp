/*
 * Runs the tool as a child process in a chosen folder. ToolRun::of collects both output streams
 * through pipes until they close, then reaps the child for its exit code; ToolRun::start discards
 * the output and returns the process id at once, leaving the wait to the caller. Both replace the
 * forked child through execInChild.
 */
#include "ToolRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace {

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

[[noreturn]] void execInChild(const std::vector<std::string>& args, const std::string& folder, int outFd, int errFd)
{
    if (dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0) {
        // _exit, not exit: the child must not run the parent's exit handlers or flush its copied
        // stdio buffers.
        _exit(127);
    }
    std::vector<char*> argv;
    std::string program = SCRIVIX_TOOL_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

}  // namespace

ToolRun ToolRun::of(const std::vector<std::string>& args, const std::string& folder)
{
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
        execInChild(args, folder, outPipe[1], errPipe[1]);
    }
    // The parent must give up its write ends, or read would never report the end of the output and
    // the loop below would hang.
    close(outPipe[1]);
    close(errPipe[1]);
    ToolRun run;
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        // poll skips a negative descriptor, so a finished pipe no longer wakes the loop. Watching
        // both keeps the child from blocking on one full pipe while the other is awaited.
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
    // A death by signal is mapped as in a shell: SIGTERM, 15, gives 143.
    run.exitCode = WIFEXITED(state) ? WEXITSTATUS(state) : 128 + WTERMSIG(state);
    return run;
}

int ToolRun::start(const std::vector<std::string>& args, const std::string& folder,
                   const std::function<void()>& inChild)
{
    // O_CLOEXEC closes this descriptor at exec; the copies that dup2 makes do not inherit the
    // flag.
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
        execInChild(args, folder, nowhere, nowhere);
    }
    close(nowhere);
    return child;
}
