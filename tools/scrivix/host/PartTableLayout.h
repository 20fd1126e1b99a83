#pragma once

#include <string>
#include <vector>

#include "Job.h"
#include "LBString.h"

namespace scrivix::host {

// The text of one part table file as the part-table writer lays it out, made in memory by the
// writer's own block layout: its first line and the empty line after it, one block for each logical
// part or default part name, each followed by its line end, and its last line with the empty line
// after it. Nothing is opened or written: what the text is compared with is the caller's. A default
// part block reads the property template that the host's globals hold (installGlobals).
class PartTableLayout {
public:
    // The writer's two marks, used whole.
    PartTableLayout(const std::string& separation, const std::string& delimiter);

    void appendStart(std::string& text) const;
    // The block of part. Its table goes into the host's logical part that the block is laid out
    // from, and comes back into part as the writer leaves it (its rows moved, not copied).
    void appendLogicalPart(job::Job::LogicalPart& part, std::string& text) const;
    // The block of a default part name, as given.
    void appendDefaultPart(const std::string& name, std::string& text) const;
    void appendEnd(std::string& text) const;

    // The names of the default part blocks that the writer writes for names, in their order: one
    // name in upper case, or the first cell of each row after the heading row.
    static std::vector<std::string> defaultBlockNames(const job::Job::DefaultPartNames& names);

private:
    LBString separation;
    LBString delimiter;
};

}  // namespace scrivix::host
