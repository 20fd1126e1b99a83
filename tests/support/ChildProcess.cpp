/*
 * On non-Windows systems, runs a piece of test work in a forked child, so that limits lowered
 * there leave the test process as it was. The child runs the preparation, then the work, and sends
 * the resulting text through a pipe; failures come back as text starting with "child failed:".
 */
#include "ChildProcess.h"

#if !defined(_WIN32)

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum ChildExit { SetUpFailed = 3, ReportFailed = 4 };

bool writeAll(int descriptor, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take only part of the text, so each pass resumes after the bytes already
        // accepted.
        const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::string readAll(int descriptor)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(descriptor, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace

std::string runInChild(const std::function<bool()>& prepare, const std::function<std::string()>& work)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        return "child failed: pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return "child failed: fork";
    }
    if (child == 0) {
        ::close(fds[0]);
        if (!prepare()) {
            ::_exit(SetUpFailed);
        }
        ::_exit(writeAll(fds[1], work()) ? 0 : ReportFailed);
    }
    ::close(fds[1]);
    // Drained before waitpid: a child whose text overfills the pipe blocks until it is read, so
    // waiting first would deadlock.
    const std::string result = readAll(fds[0]);
    ::close(fds[0]);
    int state = 0;
    ::waitpid(child, &state, 0);
    if (!WIFEXITED(state) || WEXITSTATUS(state) != 0) {
        // This is the raw wait status, not the exit code: on Linux, SetUpFailed (3) shows as 768.
        return "child failed: state " + std::to_string(state);
    }
    return result;
}

bool limitFileSize(std::size_t bytes)
{
    // Ignored, the signal no longer kills the process, and a write past the limit fails with EFBIG
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit size{};
    if (::getrlimit(RLIMIT_FSIZE, &size) != 0) {
        return false;
    }
    size.rlim_cur = static_cast<rlim_t>(bytes);
    return ::setrlimit(RLIMIT_FSIZE, &size) == 0;
}

bool forbidNewThreads()
{
    rlimit processes{};
    if (::getrlimit(RLIMIT_NPROC, &processes) != 0) {
        return false;
    }
    processes.rlim_cur = 0;
    return ::setrlimit(RLIMIT_NPROC, &processes) == 0;
}

#endif
