// scrivix stopped by a signal while it writes a large file: the temporary file beside the target goes,
// the old file stays whole, and the tool ends by that signal, as a program does by default.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "FolderContents.h"
#include "TempDir.h"
#include "ToolRun.h"

namespace {

// A part table file of some 60 MB from a job of some 70 KB: 1,500 default part blocks, each with
// the 1,000 properties of the template in both its sections.
std::string largeJob()
{
    std::string properties;
    for (int i = 0; i < 1000; ++i) {
        properties += (i > 0 ? ", " : "") + std::string(R"({"name": "PROPERTY_)") + std::to_string(i) +
                      R"(", "value": ")" + (i % 3 == 0 ? "" : "V" + std::to_string(i)) + R"(", "context": "3"})";
    }
    std::string names = R"([["NAME"])";
    for (int i = 0; i < 1500; ++i) {
        names += R"(, ["PART_)" + std::to_string(i) + R"("])";
    }
    return R"({"templates": {"ZNT/Ptf/PtfProperty": [)" + properties + R"(]}, )" +
           R"("partTable": {"file": "big.ptf", "overwrite": true, "defaultPartNames": )" + names + "]}}";
}

// Watches a folder for new entries.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder) : fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (fd < 0 || inotify_add_watch(fd, folder.c_str(), IN_CREATE) < 0) {
            throw std::runtime_error("cannot watch " + folder);
        }
    }
    ~FolderWatch() { close(fd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Waits until an entry whose name starts with prefix is created, up to timeoutMs; false when none was.
    bool waitFor(const std::string& prefix, int timeoutMs)
    {
        for (;;) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, timeoutMs) <= 0) {
                return false;
            }
            alignas(inotify_event) char buffer[4096];
            const ssize_t length = read(fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::strncmp(event->name, prefix.c_str(), prefix.size()) == 0) {
                    return true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd;
};

}  // namespace

// The signal goes as soon as the temporary file appears, while the text is being written. When the
// tool is faster than the signal, the run counts for nothing (the new file must then be whole) and
// is made again.
TEST(ToolInterrupted, ASignalWhileALargeFileIsWrittenLeavesTheOldFileAndNoTemporary)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        writeFile(dir.file("job.json"), largeJob());
        bool interrupted = false;
        for (int attempt = 0; attempt < 3 && !interrupted; ++attempt) {
            writeFile(dir.file("big.ptf"), "old\n");
            FolderWatch watch(dir.path());
            const int child = ToolRun::start({"run", "job.json"}, dir.path());
            const bool temporarySeen = watch.waitFor(".big.ptf.", 300000);
            if (temporarySeen) {
                kill(child, signal);
            }
            int state = 0;
            ASSERT_EQ(waitpid(child, &state, 0), child);
            ASSERT_TRUE(temporarySeen) << "no temporary file appeared";
            if (WIFSIGNALED(state)) {
                EXPECT_EQ(WTERMSIG(state), signal);
                interrupted = true;
            } else {
                ASSERT_TRUE(WIFEXITED(state));
                ASSERT_EQ(WEXITSTATUS(state), 0) << "the tool neither ended by the signal nor wrote its file";
                ASSERT_GT(readFile(dir.file("big.ptf")).size(), std::size_t{50} << 20);
            }
        }
        ASSERT_TRUE(interrupted) << "the tool wrote its file before the signal came, three times";
        EXPECT_EQ(readFile(dir.file("big.ptf")), "old\n");
        EXPECT_EQ(FolderContents::of(dir.path()), (std::vector<std::string>{"big.ptf", "job.json"}));
    }
}
