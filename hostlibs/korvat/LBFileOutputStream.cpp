#include "LBFileOutputStream.h"

#include <cstdint>
#include <cstring>
#include <string>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <atomic>
#include <windows.h>

#include "WindowsPath.h"
#else
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>
#endif

namespace {

// Longest file name that the file systems take (bytes on POSIX, UTF-16 units on Windows).
constexpr std::size_t longestName = 255;
// One write call hands over at most this much, well inside every platform's count type.
constexpr std::size_t largestChunk = std::size_t{1} << 30;

void* invalidHandle()
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));
}

#if defined(_WIN32)

HANDLE asWindowsHandle(void* handle)
{
    return static_cast<HANDLE>(handle);
}

enum class TargetKind { Missing, Regular, Device, Unusable };

struct Target {
    TargetKind kind;
    DWORD attributes;      // of the existing file, carried over to its replacement
    std::wstring path;     // the file itself, a link resolved
};

// The path that an open handle really names, links resolved; empty when it cannot be told.
std::wstring finalPathOf(HANDLE file)
{
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD needed = GetFinalPathNameByHandleW(file, nullptr, 0, flags);
    if (needed == 0) {
        return std::wstring();
    }
    std::wstring path(needed, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, &path[0], needed, flags);
    if (length == 0 || length >= needed) {
        return std::wstring();
    }
    path.resize(length);
    return path;
}

bool isLink(const std::wstring& path)
{
    const DWORD own = GetFileAttributesW(path.c_str());
    return own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

Target describeTarget(const std::wstring& path)
{
    Target target{TargetKind::Unusable, 0, path};
    const HANDLE probe = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        // A dangling link is refused rather than replaced by a plain file.
        if (GetLastError() == ERROR_FILE_NOT_FOUND && !isLink(path)) {
            target.kind = TargetKind::Missing;
        }
        return target;
    }
    BY_HANDLE_FILE_INFORMATION details;
    if (GetFileType(probe) != FILE_TYPE_DISK) {
        target.kind = TargetKind::Device;
    } else if (GetFileInformationByHandle(probe, &details) &&
               (details.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0) {
        target.kind = TargetKind::Regular;
        target.attributes = details.dwFileAttributes;
        if (isLink(path)) {
            target.path = finalPathOf(probe);
            if (target.path.empty()) {
                target.kind = TargetKind::Unusable;
            }
        }
    }
    CloseHandle(probe);
    return target;
}

std::wstring hexText(unsigned value)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    for (int shift = 28; shift >= 0; shift -= 4) {
        text += digits[(value >> shift) & 0xfu];
    }
    return text;
}

std::wstring shortenedName(const std::wstring& name, std::size_t room)
{
    if (name.size() <= room) {
        return name;
    }
    std::size_t keep = room;
    if (keep > 0 && name[keep - 1] >= 0xD800 && name[keep - 1] <= 0xDBFF) {
        --keep;  // never cut a surrogate pair in two
    }
    return name.substr(0, keep);
}

// Creates "<folder>\.<name>.<8 hex digits>" beside the target, a fresh name on every try.
HANDLE createTemporary(const std::wstring& target, DWORD attributes, std::wstring* temporary)
{
    static std::atomic<unsigned> counter{0};
    const std::size_t cut = target.find_last_of(L'\\');
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : target.substr(0, cut + 1);
    const std::wstring name = cut == std::wstring::npos ? target : target.substr(cut + 1);
    const std::wstring base = folder + L"." + shortenedName(name, longestName - 10) + L".";
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned stamp = static_cast<unsigned>(GetTickCount()) ^ (GetCurrentProcessId() << 16) ^
                               (counter++ * 2654435761u);
        const std::wstring candidate = base + hexText(stamp);
        const HANDLE file = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        kept == 0 ? FILE_ATTRIBUTE_NORMAL : kept, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            *temporary = candidate;
            return file;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    return INVALID_HANDLE_VALUE;
}

bool writeAll(void* handle, const char* data, std::size_t size, bool /*toDisk*/)
{
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(size < largestChunk ? size : largestChunk);
        DWORD written = 0;
        if (!WriteFile(asWindowsHandle(handle), data, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool syncToDisk(void* handle)
{
    return FlushFileBuffers(asWindowsHandle(handle)) != 0;
}

bool closeHandle(void* handle)
{
    return CloseHandle(asWindowsHandle(handle)) != 0;
}

void removeFile(const std::string& path)
{
    std::wstring wide;
    if (WindowsPath::toWide(path, &wide)) {
        DeleteFileW(wide.c_str());
    }
}

// MoveFileExW refuses to replace a read-only file, which keeps such files protected.
bool replaceFile(const std::string& temporary, const std::string& target)
{
    std::wstring from;
    std::wstring to;
    return WindowsPath::toWide(temporary, &from) && WindowsPath::toWide(target, &to) &&
           MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

int asDescriptor(void* handle)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

void* asHandle(int descriptor)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor));
}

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

bool isLink(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool readLink(const std::string& path, std::string* target)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            return false;
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            target->assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The file that a link finally names, also when that file does not exist yet. Each link's text
// counts from the folder that holds the link. false for a loop or an unreadable link.
bool followLinks(std::string* path)
{
    if (char* real = ::realpath(path->c_str(), nullptr)) {
        *path = real;
        std::free(real);
        return true;
    }
    constexpr int mostLinks = 40;
    for (int followed = 0; followed < mostLinks; ++followed) {
        if (!isLink(*path)) {
            return true;
        }
        std::string next;
        if (!readLink(*path, &next) || next.empty()) {
            return false;
        }
        *path = next[0] == '/' ? next : folderOf(*path) + next;
    }
    return false;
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

// mkstemp beside the target: "<folder>/.<name>.XXXXXX", close-on-exec, with the given mode and,
// when it replaces a file, that file's owner.
int createTemporary(const std::string& target, mode_t mode, const struct stat* old, std::string* temporary)
{
    const std::string suffix = ".XXXXXX";
    const std::string pattern =
        folderOf(target) + "." + shortenedName(nameOf(target), longestName - 1 - suffix.size()) + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) {
        return -1;
    }
    if (old != nullptr) {
        handOverOwnership(descriptor, *old);
    }
    // fchmod after fchown, which may clear the set-user and set-group bits.
    if (::fcntl(descriptor, F_SETFD, FD_CLOEXEC) != 0 || ::fchmod(descriptor, mode) != 0) {
        ::close(descriptor);
        ::unlink(name.data());
        return -1;
    }
    *temporary = name.data();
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

bool writeAll(void* handle, const char* data, std::size_t size, bool toDisk)
{
    const int descriptor = asDescriptor(handle);
    const std::size_t chunk = toDisk ? writebackChunk : largestChunk;
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size < chunk ? size : chunk);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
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

bool syncToDisk(void* handle)
{
    while (::fsync(asDescriptor(handle)) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool closeHandle(void* handle)
{
    return ::close(asDescriptor(handle)) == 0;
}

void removeFile(const std::string& path)
{
    ::unlink(path.c_str());
}

// The rename is only durable once the folder's entry is on disk too. The file has been replaced
// whatever this gives, so a failure here cannot be undone and is not reported.
void syncFolder(const std::string& folder)
{
    const std::string name = folder.empty() ? "." : folder;
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

bool replaceFile(const std::string& temporary, const std::string& target)
{
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return false;
    }
    syncFolder(folderOf(target));
    return true;
}

#endif

// Flushes and closes the temporary file, then puts it in the target's place.
bool commitTemporary(void* file, const std::string& temporary, const std::string& target)
{
    const bool synced = syncToDisk(file);
    const bool released = closeHandle(file);
    return synced && released && replaceFile(temporary, target);
}

}  // namespace

LBFileOutputStream::LBFileOutputStream(const char* path, FileMode /*mode*/)
    : targetPath(path != nullptr ? path : ""), handle(invalidHandle()), opened(false), failed(false), closed(false)
{
}

LBFileOutputStream::~LBFileOutputStream()
{
    if (!closed) {
        discard();
    }
}

// Every write goes straight to the operating system, so flushing asks for nothing more.
bool LBFileOutputStream::write(const char* text, int /*flush*/)
{
    const bool written = !failed && !closed && text != nullptr && (opened || open()) &&
                         writeAll(handle, text, std::strlen(text), !temporaryPath.empty());
    if (!written) {
        failed = true;
        discard();
    }
    return written;
}

bool LBFileOutputStream::close()
{
    if (closed) {
        return !failed;
    }
    if (!failed && !opened && !open()) {
        failed = true;
    }
    if (!failed) {
        void* file = handle;
        handle = invalidHandle();
        const bool done = temporaryPath.empty() ? closeHandle(file) : commitTemporary(file, temporaryPath, targetPath);
        if (done) {
            temporaryPath.clear();
        }
        failed = !done;
    }
    if (failed) {
        discard();
    }
    closed = true;
    return !failed;
}

const char* LBFileOutputStream::getClassName() const
{
    return "LBFileOutputStream";
}

void LBFileOutputStream::discard()
{
    if (handle != invalidHandle()) {
        closeHandle(handle);
        handle = invalidHandle();
    }
    if (!temporaryPath.empty()) {
        removeFile(temporaryPath);
        temporaryPath.clear();
    }
}

#if defined(_WIN32)

bool LBFileOutputStream::open()
{
    opened = true;
    std::wstring wide;
    if (!WindowsPath::toWide(targetPath, &wide)) {
        return false;
    }
    const Target target = describeTarget(wide);
    HANDLE file = INVALID_HANDLE_VALUE;
    switch (target.kind) {
    case TargetKind::Missing:
    case TargetKind::Regular: {
        std::wstring temporary;
        file = createTemporary(target.path, target.attributes, &temporary);
        if (file != INVALID_HANDLE_VALUE) {
            targetPath = WindowsPath::toUtf8(target.path);
            temporaryPath = WindowsPath::toUtf8(temporary);
        }
        break;
    }
    case TargetKind::Device:
        file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
    case TargetKind::Unusable:
        break;
    }
    handle = file;
    return file != INVALID_HANDLE_VALUE;
}

#else

bool LBFileOutputStream::open()
{
    opened = true;
    if (targetPath.empty() || (isLink(targetPath) && !followLinks(&targetPath))) {
        return false;
    }
    struct stat info {};
    if (::stat(targetPath.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            return false;
        }
        const int descriptor = createTemporary(targetPath, 0666 & ~currentUmask(), nullptr, &temporaryPath);
        handle = asHandle(descriptor);
        return descriptor >= 0;
    }
    if (S_ISDIR(info.st_mode)) {
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        const int descriptor = ::open(targetPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        handle = asHandle(descriptor);
        return descriptor >= 0;
    }
    // Replacing goes through the folder, so the file's own write permission is checked here:
    // a protected file stays protected, as it would against writing in place.
    if (::access(targetPath.c_str(), W_OK) != 0) {
        return false;
    }
    const int descriptor = createTemporary(targetPath, info.st_mode & 07777, &info, &temporaryPath);
    handle = asHandle(descriptor);
    return descriptor >= 0;
}

#endif
