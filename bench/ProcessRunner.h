#pragma once

#include <string>
#include <vector>

// Runs programs as child processes of a small helper process that is forked before the suite builds
// any data, so that a child's peak resident size is its own. (A child started by the suite itself
// would report the suite's peak: Linux keeps the peak of the memory the child had before exec, and
// posix_spawn starts the child on the parent's memory.)
class ProcessRunner {
public:
    struct Result {
        bool started = false;
        int exitCode = -1;       // -1 when the child did not exit normally
        long peakKilobytes = 0;  // the child's peak resident size
        std::string error;       // why the child could not be started
    };

    // Forks the helper; call before anything large is allocated and before any thread starts.
    static void startHelper();
    // Runs program with arguments, standard output and error into log, on the first two processors
    // this process may use when twoProcessors is set, and waits for it.
    static Result run(const std::vector<std::string>& argv, const std::string& log, bool twoProcessors);
};
