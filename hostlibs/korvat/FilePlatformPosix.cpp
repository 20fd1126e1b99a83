// The POSIX side of LBFile: every path is walked by LinkWalk, which follows links as the system does
// and refuses those that must not lead to a file that is written.

#include "FilePlatform.h"

#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "LBFile.h"
#include "LBFileFailure.h"
#include "LinkWalk.h"

namespace {

constexpr int executeBit = 1;
constexpr int writeBit = LBFile::Writable;
constexpr int readBit = 4;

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

LinkWalk::Result walkRecordingMemory(const char* path, bool followLast, std::vector<std::string>* made = nullptr)
{
    try {
        return LinkWalk::walk(path, followLast, made);
    } catch (const std::bad_alloc&) {
        LBFileFailure::record(LBFileFailure::OutOfMemory, ENOMEM);
        throw;
    }
}

}  // namespace

// Memory that runs out is no answer: std::bad_alloc leaves, as from every string of the library,
// rather than a -1 that would let a file be taken for missing.
int FilePlatform::access(const char* path, int mode)
{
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

bool FilePlatform::makeFolders(const char* path, std::vector<std::string>& made)
{
    const LinkWalk::Result walked = walkRecordingMemory(path, true, &made);
    if (!walked.reached) {
        LBFileFailure::record(walked.reason, walked.systemError);
        return false;
    }
    if (!isDirectory(walked.path)) {
        LBFileFailure::record(LBFileFailure::NotAFolder, ENOTDIR);
        return false;
    }
    return true;
}

void FilePlatform::removeFolders(std::vector<std::string>& made)
{
    for (std::size_t i = made.size(); i > 0; --i) {
        if (::rmdir(made[i - 1].c_str()) == 0) {
            made.erase(made.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
}
