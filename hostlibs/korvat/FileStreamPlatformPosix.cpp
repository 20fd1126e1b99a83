// The POSIX side of LBFileOutputStream: the target's path is walked by LinkWalk, which follows its
// links as the system does and refuses a link that another user planted in a shared folder or one
// that leads to nothing; the text goes into a temporary file beside the file that the path reaches
// (made with mkstemp), which rename puts in its place; a device or a FIFO is written in place. Every
// failure records its reason in LBFileFailure.

#include "FileStreamPlatform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "LBFileFailure.h"
#include "LBTemporaryFileRegistry.h"
#include "LinkWalk.h"

namespace {

int asDescriptor(void* handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }

void* asHandle(int descriptor) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor)); }

// Everything up to and including the last "/", empty for a bare name.
std::string folderOf(const std::string& path)
{
    const std::size_t cut = path.rfind('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string nameOf(const std::string& path)
{
    const std::size_t cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The umask without changing it: umask() can only be read by setting it, which would race with
// files that other threads create meanwhile, so Linux's own report comes first.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
        }
    }
    static std::mutex guard;
    std::lock_guard<std::mutex> lock(guard);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string shortenedName(const std::string& name, std::size_t room)
{
    if (name.size() <= room) {
        return name;
    }
    std::size_t keep = room;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
        --keep;  // never cut a UTF-8 sequence in two
    }
    return name.substr(0, keep);
}

// The replacement belongs to the old file's owner and group where this process may hand it on;
// otherwise it stays this user's, like any file the user creates.
bool handOverOwnership(int descriptor, const struct stat& old)
{
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) {
        return true;
    }
    return ::fchown(descriptor, old.st_uid, old.st_gid) == 0 ||
           ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// While alive, the calling thread holds back every signal that may come from outside the process, so
// that a handler that removes the registry's temporaries never runs between the creation of a
// temporary and its entry, nor between its rename or removal and its leaving: such a signal waits
// until the step is done, and then finds the registry telling the truth. The signals that a fault of
// the code itself raises are left to come as they do.
class RegistryStep {
public:
    RegistryStep()
    {
        sigset_t outside;
        sigfillset(&outside);
        for (const int raisedByAFault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) {
            sigdelset(&outside, raisedByAFault);
        }
        ::pthread_sigmask(SIG_BLOCK, &outside, &before);
    }
    ~RegistryStep() { ::pthread_sigmask(SIG_SETMASK, &before, nullptr); }
    RegistryStep(const RegistryStep&) = delete;
    RegistryStep& operator=(const RegistryStep&) = delete;

private:
    sigset_t before;
};

// mkstemp beside the target: "<folder>/.<name>.XXXXXX", close-on-exec, with the given mode and,
// when it replaces a file, that file's owner. The name is made in temporary itself, so that nothing
// is left to allocate once the file exists. The temporary is entered in the registry of temporaries
// from its creation until it is renamed or removed, with no instant between in which a signal from
// outside could find it there and not entered.
int createTemporary(const std::string& target, mode_t mode, const struct stat* old, std::string* temporary)
{
    const std::string suffix = ".XXXXXX";
    const std::size_t room = FileStreamPlatform::longestName - 1 - suffix.size();
    *temporary = folderOf(target) + "." + shortenedName(nameOf(target), room) + suffix;
    int descriptor = -1;
    {
        const RegistryStep step;
        descriptor = ::mkstemp(&(*temporary)[0]);
        if (descriptor >= 0) {
            LBTemporaryFileRegistry::enter(temporary->c_str());
        }
    }
    if (descriptor < 0) {
        LBFileFailure::recordSystemError(errno);
        temporary->clear();
        return -1;
    }
    if (old != nullptr) {
        handOverOwnership(descriptor, *old);
    }
    // fchmod after fchown, which may clear the set-user and set-group bits.
    if (::fcntl(descriptor, F_SETFD, FD_CLOEXEC) != 0 || ::fchmod(descriptor, mode) != 0) {
        LBFileFailure::recordSystemError(errno);
        ::close(descriptor);
        FileStreamPlatform::removeFile(*temporary);
        temporary->clear();
        return -1;
    }
    return descriptor;
}

// A file that is flushed to disk is handed over in pieces of this size, and the system is asked to
// start writing each piece out while the next is copied.
constexpr std::size_t writebackChunk = std::size_t{8} << 20;

// Asks the system to start writing the file's dirty pages to disk now, without waiting, so that
// the flush before the rename finds most of a large text on disk already.
void startWriteback(int descriptor)
{
#if defined(__linux__)
    ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: the flush reports errors
#else
    static_cast<void>(descriptor);
#endif
}

// The rename is only durable once the folder's entry is on disk too. The file has been replaced
// whatever this gives, so a failure here cannot be undone and is not reported.
void syncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

}  // namespace

void* FileStreamPlatform::open(std::string& targetPath, std::string& temporaryPath)
{
    const LinkWalk::Result walked = LinkWalk::walk(targetPath, true);
    if (!walked.reached) {
        LBFileFailure::record(walked.reason, walked.systemError);
        return invalidHandle();
    }
    if (walked.namesAFolder) {
        LBFileFailure::record(LBFileFailure::IsAFolder, EISDIR);
        return invalidHandle();
    }
    targetPath = walked.path;
    if (!walked.exists) {
        const int descriptor = createTemporary(targetPath, 0666 & ~currentUmask(), nullptr, &temporaryPath);
        return asHandle(descriptor);
    }
    struct stat info {};
    if (::lstat(targetPath.c_str(), &info) != 0) {
        LBFileFailure::recordSystemError(errno);
        return invalidHandle();
    }
    if (S_ISDIR(info.st_mode)) {
        LBFileFailure::record(LBFileFailure::IsAFolder, EISDIR);
        return invalidHandle();
    }
    // The path holds no link by now: one that appears meanwhile is not followed.
    if (!S_ISREG(info.st_mode)) {
        const int descriptor = ::open(targetPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0) {
            LBFileFailure::recordSystemError(errno);
        }
        return asHandle(descriptor);
    }
    // Replacing goes through the folder, so the file's own write permission is checked here:
    // a protected file stays protected, as it would against writing in place.
    if (::access(targetPath.c_str(), W_OK) != 0) {
        LBFileFailure::recordSystemError(errno);
        return invalidHandle();
    }
    const int descriptor = createTemporary(targetPath, info.st_mode & 07777, &info, &temporaryPath);
    return asHandle(descriptor);
}

bool FileStreamPlatform::writeAll(void* handle, const char* data, std::size_t size, bool toDisk)
{
    const int descriptor = asDescriptor(handle);
    const std::size_t chunk = toDisk ? writebackChunk : largestChunk;
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size < chunk ? size : chunk);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A file that takes nothing more has no room left for it.
            LBFileFailure::recordSystemError(written < 0 ? errno : ENOSPC);
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
        if (toDisk) {
            startWriteback(descriptor);
        }
    }
    return true;
}

bool FileStreamPlatform::syncToDisk(void* handle)
{
    while (::fsync(asDescriptor(handle)) != 0) {
        if (errno != EINTR) {
            LBFileFailure::recordSystemError(errno);
            return false;
        }
    }
    return true;
}

void FileStreamPlatform::abandonHandle(void* handle) { ::close(asDescriptor(handle)); }

bool FileStreamPlatform::closeHandle(void* handle)
{
    if (::close(asDescriptor(handle)) != 0) {
        LBFileFailure::recordSystemError(errno);
        return false;
    }
    return true;
}

void FileStreamPlatform::removeFile(const std::string& path)
{
    const RegistryStep step;
    ::unlink(path.c_str());
    LBTemporaryFileRegistry::leave(path.c_str());
}

// The folder is known before the rename, which is the last thing that may fail.
bool FileStreamPlatform::replaceFile(const std::string& temporary, const std::string& target)
{
    const std::string folder = folderOf(target);
    {
        const RegistryStep step;
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            LBFileFailure::recordSystemError(errno);
            return false;
        }
        LBTemporaryFileRegistry::leave(temporary.c_str());
    }
    syncFolder(folder);
    return true;
}
