/*
 * Starts programs from a helper process and exchanges requests and results with it over two pipes,
 * whose suite ends are kept in g_requests and g_results. run sends one request and blocks until
 * its answer is back, so calls must not overlap. Both sides send raw fields without tags; serve
 * must therefore read in the order run writes, and run in the order serve answers. startHelper has
 * to come first: until then the descriptors are -1 and run returns an error.
 */
#include "ProcessRunner.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

int g_requests = -1;  // the suite writes requests here
int g_results = -1;   // and reads the helper's results here

// Repeats because one write to a pipe may take only part of the data; an interrupted call is tried
// again.
bool writeAll(int descriptor, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool readAll(int descriptor, void* data, std::size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(descriptor, bytes, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // End of file counts as failure as well, which is how the helper notices that the suite
        // has closed its end.
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool writeString(int descriptor, const std::string& text)
{
    // The length goes first as eight bytes, then the characters without a terminator, so "ab"
    // takes 10 bytes.
    const std::uint64_t size = text.size();
    return writeAll(descriptor, &size, sizeof size) && writeAll(descriptor, text.data(), text.size());
}

bool readString(int descriptor, std::string& text)
{
    std::uint64_t size = 0;
    // A length above 1048576 is refused before memory is taken for it, so no single argument or
    // log path may be longer.
    if (!readAll(descriptor, &size, sizeof size) || size > (std::uint64_t{1} << 20)) {
        return false;
    }
    text.assign(static_cast<std::size_t>(size), '\0');
    return readAll(descriptor, &text[0], text.size());
}

// The first two processors this process may run on; all of them when there are fewer.
cpu_set_t twoProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // The set is still empty when this fails; sched_setaffinity then rejects it, and runChild
    // reports that error.
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return allowed;
    }
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    // With processors 3, 5 and 6 allowed the result is 3 and 5; with only 3 allowed it is the
    // allowed set itself.
    return CPU_COUNT(&two) == 2 ? two : allowed;
}

ProcessRunner::Result runChild(const std::vector<std::string>& arguments, const std::string& log, bool pinned)
{
    ProcessRunner::Result result;
    std::vector<char*> argv;
    // posix_spawn takes pointers to writable characters, so argv points into this copy, which must
    // stay unchanged until the spawn is done.
    std::vector<std::string> own = arguments;
    for (std::string& argument : own) {
        argv.push_back(&argument[0]);
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open: descriptor 2 becomes a duplicate of the log on 1, and the shared file
    // offset keeps the two outputs from overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    cpu_set_t all;
    const bool restore = pinned && ::sched_getaffinity(0, sizeof all, &all) == 0;
    if (pinned) {
        const cpu_set_t two = twoProcessors();
        // The helper limits itself, because a spawned child inherits the affinity of its parent.
        // The old set is put back after the spawn, or later unpinned children would be limited
        // too.
        if (::sched_setaffinity(0, sizeof two, &two) != 0) {
            result.error = std::string("cannot limit the child to two processors: ") + std::strerror(errno);
            posix_spawn_file_actions_destroy(&actions);
            return result;
        }
    }
    pid_t child = 0;
    // argv[0] is used as a path, without a search through PATH. The error comes back as the return
    // value, not in errno.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    if (restore) {
        ::sched_setaffinity(0, sizeof all, &all);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.error = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
        return result;
    }
    int status = 0;
    struct rusage usage {};
    // wait4 reports the usage of this one child, so the peak of an earlier child cannot leak into
    // the result. Linux gives ru_maxrss in kilobytes.
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.started = true;
    // A program that exits with 3 gives 3; one ended by a signal gives -1, though started is true
    // in both cases.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakKilobytes = usage.ru_maxrss;
    return result;
}

// The helper's loop: a request is the log path, the pinning, the number of arguments and the
// arguments; the result goes back field by field. It ends when the suite closes its end.
[[noreturn]] void serve(int requests, int results)
{
    for (;;) {
        std::string log;
        std::uint8_t pinned = 0;
        std::uint32_t count = 0;
        if (!readString(requests, log) || !readAll(requests, &pinned, 1) || !readAll(requests, &count, sizeof count)) {
            // Leaves without exit handlers or flushing stdio, since both are copies inherited from
            // the suite at the fork.
            std::_Exit(0);
        }
        std::vector<std::string> arguments(count);
        for (std::string& argument : arguments) {
            if (!readString(requests, argument)) {
                std::_Exit(0);
            }
        }
        const ProcessRunner::Result result = runChild(arguments, log, pinned != 0);
        const std::uint8_t started = result.started ? 1 : 0;
        const std::int32_t exitCode = result.exitCode;
        const std::int64_t peak = result.peakKilobytes;
        if (!writeAll(results, &started, 1) || !writeAll(results, &exitCode, sizeof exitCode) ||
            !writeAll(results, &peak, sizeof peak) || !writeString(results, result.error)) {
            std::_Exit(0);
        }
    }
}

}  // namespace

void ProcessRunner::startHelper()
{
    int toHelper[2];
    int fromHelper[2];
    // Close-on-exec keeps the pipe ends out of programs started later; a copy held there could
    // hide the end of file that tells one side the other is gone.
    if (::pipe2(toHelper, O_CLOEXEC) != 0 || ::pipe2(fromHelper, O_CLOEXEC) != 0) {
        std::perror("scrivix_bench: pipe");
        std::exit(2);
    }
    const pid_t helper = ::fork();
    if (helper < 0) {
        std::perror("scrivix_bench: fork");
        std::exit(2);
    }
    // The helper drops its copies of the suite's ends, because while it held the write end itself,
    // its reads would never reach end of file. serve does not return, so the helper never goes on
    // into the suite's code.
    if (helper == 0) {
        ::close(toHelper[1]);
        ::close(fromHelper[0]);
        serve(toHelper[0], fromHelper[1]);
    }
    ::close(toHelper[0]);
    ::close(fromHelper[1]);
    g_requests = toHelper[1];
    g_results = fromHelper[0];
}

ProcessRunner::Result ProcessRunner::run(const std::vector<std::string>& argv, const std::string& log,
                                         bool twoProcessors)
{
    Result result;
    const std::uint8_t pinned = twoProcessors ? 1 : 0;
    const auto count = static_cast<std::uint32_t>(argv.size());
    bool sent = g_requests >= 0 && writeString(g_requests, log) && writeAll(g_requests, &pinned, 1) &&
                writeAll(g_requests, &count, sizeof count);
    for (const std::string& argument : argv) {
        // Once one write has failed, the remaining arguments are skipped.
        sent = sent && writeString(g_requests, argument);
    }
    std::uint8_t started = 0;
    std::int32_t exitCode = -1;
    std::int64_t peak = 0;
    // The answer is read only after a complete request, as the helper sends nothing before it has
    // every argument.
    if (!sent || !readAll(g_results, &started, 1) || !readAll(g_results, &exitCode, sizeof exitCode) ||
        !readAll(g_results, &peak, sizeof peak) || !readString(g_results, result.error)) {
        result.error = "the helper that starts processes is gone";
        return result;
    }
    result.started = started != 0;
    result.exitCode = exitCode;
    result.peakKilobytes = static_cast<long>(peak);
    return result;
}
