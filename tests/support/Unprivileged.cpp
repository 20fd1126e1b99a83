#include "Unprivileged.h"

#if defined(_WIN32)

std::string runUnprivileged(const std::function<std::string()>& work)
{
    return work();
}

bool dropsPrivileges()
{
    return false;
}

#else

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

}  // namespace

bool dropsPrivileges()
{
    return geteuid() == 0;
}

std::string runUnprivileged(const std::function<std::string()>& work)
{
    if (!dropsPrivileges()) {
        return work();
    }
    int fds[2];
    if (pipe(fds) != 0) {
        return "child failed: pipe";
    }
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return "child failed: fork";
    }
    if (child == 0) {
        close(fds[0]);
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) {
            _exit(3);
        }
        const std::string result = work();
        std::size_t written = 0;
        while (written < result.size()) {
            const ssize_t n = ::write(fds[1], result.data() + written, result.size() - written);
            if (n <= 0) {
                _exit(4);
            }
            written += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        result.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int state = 0;
    waitpid(child, &state, 0);
    if (!WIFEXITED(state) || WEXITSTATUS(state) != 0) {
        return "child failed: state " + std::to_string(state);
    }
    return result;
}

#endif
