#pragma once

#include <string>

namespace scrivix::read {

// A target for the part-table writer whose text is not kept: in a scratch folder of its own, a link
// to the null device where the system has one (the writer takes it as an existing file that it may
// replace, and writes into the device), else a scratch file. Both go with the object.
class DiscardingTarget {
public:
    DiscardingTarget();
    DiscardingTarget(const DiscardingTarget&) = delete;
    DiscardingTarget& operator=(const DiscardingTarget&) = delete;
    ~DiscardingTarget();

    const std::string& path() const;

private:
    static std::string makeScratchFolder();

    std::string folder;
    std::string file;
};

}  // namespace scrivix::read
