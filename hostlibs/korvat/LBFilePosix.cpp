// The POSIX side of LBFile: every path is walked by LinkWalk, which follows links as the system does
// and refuses those that must not lead to a file that is written.

#include "LBFile.h"

#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include "LBFileFailure.h"
#include "LBListString.h"
#include "LBString.h"
#include "LinkWalk.h"

namespace {

constexpr int executeBit = 1;
constexpr int writeBit = LBFile::Writable;
constexpr int readBit = 4;
constexpr int allModeBits = executeBit | writeBit | readBit;

bool isNullOrEmpty(const char* path) { return path == nullptr || *path == '\0'; }

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// What a question of existence does not count as a failure: the path names nothing.
bool namesNothing(LBFileFailure::Reason reason)
{
    return reason == LBFileFailure::NotFound || reason == LBFileFailure::NotAFolder;
}

// Removes the folders that a failed call made, deepest first; one that someone filled meanwhile
// stays, and stays listed.
void removeMade(std::vector<std::string>& made)
{
    for (std::size_t i = made.size(); i > 0; --i) {
        if (::rmdir(made[i - 1].c_str()) == 0) {
            made.erase(made.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
}

// Hands the folders over to the caller's list, each taken out of made once listed.
void listMade(std::vector<std::string>& made, LBListString* list)
{
    if (list == nullptr) {
        made.clear();
        return;
    }
    while (!made.empty()) {
        std::unique_ptr<LBString> folder(new LBString(made.front().c_str()));
        list->add(folder.get());
        folder.release();
        made.erase(made.begin());
    }
}

LinkWalk::Result walkRecordingMemory(const char* path, bool followLast)
{
    try {
        return LinkWalk::walk(path, followLast);
    } catch (const std::bad_alloc&) {
        LBFileFailure::record(LBFileFailure::OutOfMemory, ENOMEM);
        throw;
    }
}

}  // namespace

// Memory that runs out is no answer: std::bad_alloc leaves, as from every string of the library,
// rather than a -1 that would let a file be taken for missing.
int LBFile::access(const char* path, int mode)
{
    if (isNullOrEmpty(path) || (mode & ~allModeBits) != 0) {
        return -1;
    }
    if (mode == LBFile::Exists) {
        const LinkWalk::Result walked = walkRecordingMemory(path, false);
        if (walked.reached) {
            return walked.exists ? 0 : -1;
        }
        if (!namesNothing(walked.reason)) {
            LBFileFailure::record(walked.reason, walked.systemError);
        }
        return -1;
    }
    const LinkWalk::Result walked = walkRecordingMemory(path, true);
    if (!walked.reached) {
        LBFileFailure::record(walked.reason, walked.systemError);
        return -1;
    }
    if (!walked.exists) {
        LBFileFailure::record(LBFileFailure::NotFound, ENOENT);
        return -1;
    }
    int checks = 0;
    if ((mode & readBit) != 0) {
        checks |= R_OK;
    }
    if ((mode & writeBit) != 0) {
        checks |= W_OK;
        // Creating or replacing an entry of a folder needs its search permission as well.
        if (isDirectory(walked.path)) {
            checks |= X_OK;
        }
    }
    if ((mode & executeBit) != 0) {
        checks |= X_OK;
    }
    if (::access(walked.path.c_str(), checks) != 0) {
        LBFileFailure::recordSystemError(errno);
        return -1;
    }
    return 0;
}

// When memory runs out, the folders made go again before std::bad_alloc leaves.
bool LBFile::recursiveMkdir(const char* path, LBListString* made)
{
    if (isNullOrEmpty(path)) {
        LBFileFailure::record(LBFileFailure::NotFound, ENOENT);
        return false;
    }
    std::vector<std::string> folders;
    try {
        const LinkWalk::Result walked = LinkWalk::walk(path, true, &folders);
        if (walked.reached && isDirectory(walked.path)) {
            listMade(folders, made);
            return true;
        }
        removeMade(folders);
        listMade(folders, made);
        if (walked.reached) {
            LBFileFailure::record(LBFileFailure::NotAFolder, ENOTDIR);
        } else {
            LBFileFailure::record(walked.reason, walked.systemError);
        }
        return false;
    } catch (const std::bad_alloc&) {
        removeMade(folders);
        LBFileFailure::record(LBFileFailure::OutOfMemory, ENOMEM);
        throw;
    }
}
