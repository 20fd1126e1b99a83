#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace scrivix::base {

// The files and folders that a command makes while it builds something that is to appear whole or
// not at all, for a signal handler that must remove them before the tool ends. Every path is known,
// and held, before the first is made; a count says how many have been made (or are being made: a
// path that is not there yet is passed over). The handler's side allocates nothing and takes no
// lock: it removes the paths made, the last made first, folders with rmdir, which leaves a folder
// that holds anything else. One set is the handler's at a time, while it is published.
class PendingRemovals {
public:
    struct Path {
        std::string text;
        bool folder = false;
    };

    explicit PendingRemovals(const std::vector<Path>& paths);
    PendingRemovals(const PendingRemovals&) = delete;
    PendingRemovals& operator=(const PendingRemovals&) = delete;
    // Unpublishes the set.
    ~PendingRemovals();

    // The set becomes the handler's.
    void publish();
    // The path of index is about to be made: it and those before it are removed from now on.
    void making(std::size_t index);
    // The text of a path, to be completed in place before it is made (a name that mkdtemp fills in).
    char* text(std::size_t index);
    // The paths made so far stay: nothing is removed any more.
    void keep();
    // Removes the paths made so far, the last made first, and keeps none of them; outside a handler.
    void removeMade();

    // The handler's side, async-signal-safe: removes the paths made of the published set.
    static void removeAllPending();

private:
    void removeUpTo(std::size_t count) const;

    std::unique_ptr<char[]> texts;  // each path with its NUL
    std::vector<std::size_t> offsets;
    std::vector<char> folders;
    std::atomic<std::size_t> made{0};
};

}  // namespace scrivix::base
