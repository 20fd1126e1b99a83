/*
 * Decides whether two spellings reach the same file, and refuses a section that would write one
 * twice. reach resolves a spelling to a path and, if the file exists, to its device and inode;
 * writtenAs looks these up in two maps whose values are indexes into spellings. check belongs
 * before the writer and add after it: check leaves the object unchanged, and add records the
 * targets for later sections.
 */
#include "RunTargets.h"

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "LBMessage.h"
#include "LBStatus.h"
#include "LBString.h"
#include "OutputMessage.h"

namespace scrivix::host {

namespace fs = std::filesystem;

namespace {

bool sameButForCase(const std::string& one, const std::string& other)
{
    return LBString(one.c_str()).compareNoCase(other.c_str(), false) == 0;
}

void reportSameFile(LBStatus& status, const std::string& target, const std::string& earlier)
{
    auto message = std::make_unique<LBMessage>(OutputMessage::domain, OutputMessage::fileExists, target.c_str(),
                                               earlier.c_str(), nullptr);
    status.addMessage(message.get());
    message.release();  // the status owns it now
    status.setFailed();
}

}  // namespace

// The write follows the links of the path as the system does; so does the resolution here. What
// does not exist yet is taken as it is spelled, "." and ".." applied to the names.
RunTargets::Reached RunTargets::reach(const std::string& target)
{
    Reached reached;
    std::error_code error;
    fs::path path = fs::weakly_canonical(fs::absolute(target, error), error);
    // Resolving can fail, for instance on links that form a loop; the path is then normalised by
    // its text alone, with its links left in.
    if (error) {
        path = fs::absolute(target, error).lexically_normal();
    }
    reached.path = path.string();
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        reached.exists = true;
        reached.device = info.st_dev;
        reached.inode = info.st_ino;
    }
    return reached;
}

const std::string* RunTargets::writtenAs(const Reached& reached) const
{
    if (const auto found = byPath.find(reached.path); found != byPath.end()) {
        return &spellings[found->second];
    }
    // A hard link has a path of its own, so only the device and inode show that it is the same
    // file.
    if (reached.exists) {
        if (const auto found = byFile.find({reached.device, reached.inode}); found != byFile.end()) {
            return &spellings[found->second];
        }
    }
    return nullptr;
}

bool RunTargets::check(const std::vector<std::string>& targets, LBStatus& status) const
{
    // A separate set holds this section's own targets, because case differences are forgiven only
    // among these: a.ptf and A.ptf may reach one file, but a.ptf followed by ./a.ptf is refused.
    RunTargets section;
    for (const std::string& target : targets) {
        const Reached reached = reach(target);
        if (const std::string* earlier = writtenAs(reached)) {
            reportSameFile(status, target, *earlier);
            return false;
        }
        if (const std::string* earlier = section.writtenAs(reached); earlier && !sameButForCase(*earlier, target)) {
            reportSameFile(status, target, *earlier);
            return false;
        }
        section.add({target});
    }
    return true;
}

void RunTargets::add(const std::vector<std::string>& targets)
{
    for (const std::string& target : targets) {
        // Resolved anew after the writer ran, so that a file it has just created is recorded with
        // its inode, which check could not know.
        const Reached reached = reach(target);
        spellings.push_back(target);
        byPath.emplace(reached.path, spellings.size() - 1);
        if (reached.exists) {
            byFile.emplace(std::make_pair(reached.device, reached.inode), spellings.size() - 1);
        }
    }
}

}  // namespace scrivix::host
