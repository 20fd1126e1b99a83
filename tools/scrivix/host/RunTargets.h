#pragma once

#include <sys/types.h>

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class LBStatus;

namespace scrivix::host {

// The files that the sections of one run write, each known by the file it reaches: the path made
// absolute, with its links, "." and ".." resolved as far as it exists, and, for a file that exists,
// its device and inode (so that a hard link or another spelling of an existing file is the same
// file). A second write to a file of this run would replace what the run wrote before: it is
// refused, as a file that exists and may not be replaced.
class RunTargets {
public:
    // The targets of a section, in the order its writer takes them, before it runs. The first one
    // that reaches a file that an earlier section of the run writes, or that an earlier target of
    // these reaches under a spelling that differs beyond case, gets message 138 in status, with the
    // earlier spelling as its second argument, and the result is false. Spellings that differ only
    // in case stand for the same file in the part-table writer, which writes the same parts into
    // each of them.
    bool check(const std::vector<std::string>& targets, LBStatus& status) const;
    // The targets of a section whose writer ran: written, or perhaps written in part.
    void add(const std::vector<std::string>& targets);

private:
    struct Reached {
        std::string path;  // absolute, resolved as far as it exists
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
    };

    static Reached reach(const std::string& target);
    // The spelling of this run that reaches the same file, or null.
    const std::string* writtenAs(const Reached& reached) const;

    std::vector<std::string> spellings;
    std::unordered_map<std::string, std::size_t> byPath;
    std::map<std::pair<dev_t, ino_t>, std::size_t> byFile;
};

}  // namespace scrivix::host
