#pragma once

#include <string>
#include <vector>

#include "LBListString.h"

namespace scrivix::host {

// The folders that one run makes for its files, so that a run that fails leaves none of them behind.
// Before a section's writer runs, the host makes the folder of each of its files, as the writer's path
// test would (OutputFile's folder rule, with the base library's refusal of links that may not be
// followed), and keeps the list of the folders that it made; a folder that was there stays out of it.
// The writer then finds them there. After a failed run, removeEmpty takes them away, the deepest first,
// each only while it is empty: what another section wrote into one keeps it, and so do its parents.
class RunFolders {
public:
    RunFolders();
    RunFolders(const RunFolders&) = delete;
    RunFolders& operator=(const RunFolders&) = delete;

    // Makes the missing folders of the targets; a folder that cannot be made is left to the writer,
    // whose own test then reports it.
    void makeFor(const std::vector<std::string>& targets);
    // Allocates nothing, so that it serves when memory has run out.
    void removeEmpty() noexcept;

private:
    LBListString made;  // parents first
};

}  // namespace scrivix::host
