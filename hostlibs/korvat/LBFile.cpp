/*
 * Answers whether a path exists or may be used, creates chains of directories and turns
 * backslashes into slashes. The tests and the creation are written twice, over the wide Windows
 * calls and over POSIX, and the build picks one set behind the same methods. Creation walks the
 * path from its root, makes each prefix in turn and finally checks that the whole is a directory.
 * No state is kept between calls, so an answer holds only for the moment it was given.
 */
#include "LBFile.h"

#include <string>

#include "LBString.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "WindowsPath.h"
#else
#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

constexpr int executeBit = 1;
constexpr int writeBit = LBFile::Writable;
constexpr int readBit = 4;
// The bits add up to 7, so access() refuses a mode with a bit beyond them, such as 8, before it
// asks the system.
constexpr int allModeBits = executeBit | writeBit | readBit;

bool isNullOrEmpty(const char* path) { return path == nullptr || *path == '\0'; }

#if defined(_WIN32)

bool isDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// "C:" alone names the current folder of drive C; here it always means the drive's root.
std::wstring withDriveRoot(const std::wstring& path)
{
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == L':') {
        std::size_t rest = 2;
        while (rest < path.size() && path[rest] == L'\\') {
            ++rest;
        }
        if (rest == path.size()) {
            return path.substr(0, 2) + L"\\";
        }
    }
    return path;
}

DWORD attributesOf(const char* path)
{
    std::wstring wide;
    if (!WindowsPath::toWide(path, &wide)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return GetFileAttributesW(withDriveRoot(wide).c_str());
}

bool isDirectory(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(withDriveRoot(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Length of the part that cannot be created: "C:\", "\\server\share\" or a leading "\".
std::size_t rootLength(const std::wstring& path)
{
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == L':') {
        return path.size() > 2 && path[2] == L'\\' ? 3 : 2;
    }
    if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        std::size_t end = 2;
        // The root ends just after the second separator: 15 characters for \\server\share\x.
        // Without that separator the whole path is root, and nothing is left to create.
        for (int separators = 0; end < path.size() && separators < 2; ++end) {
            if (path[end] == L'\\') {
                ++separators;
            }
        }
        return end;
    }
    return path.empty() || path[0] != L'\\' ? 0 : 1;
}

bool createOneDirectory(const std::wstring& path)
{
    if (CreateDirectoryW(path.c_str(), nullptr)) {
        return true;
    }
    // An existing directory makes CreateDirectoryW fail but counts as success, since
    // recursiveMkdir tries every prefix below the root, present or not.
    return isDirectory(path);
}

#else

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool createOneDirectory(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) == 0) {
        return true;
    }
    // Someone else may have created it meanwhile; a file in the way fails here.
    return isDirectory(path);
}

#endif

}  // namespace

void LBFile::normalizePathToUnix(LBString* path)
{
    if (path == nullptr) {
        return;
    }
    std::string text(path->getChar(), path->getByteLength());
    if (text.find('\\') == std::string::npos) {
        return;
    }
    // UTF-8 never uses the backslash byte inside a longer sequence, so the bytes can be replaced
    // one by one.
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    *path = LBString(text.data(), text.size());
}

#if defined(_WIN32)

int LBFile::access(const char* path, int mode)
{
    if (isNullOrEmpty(path) || (mode & ~allModeBits) != 0) {
        return -1;
    }
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return -1;
    }
    if (mode == LBFile::Exists) {
        return 0;
    }
    // Windows ignores the read-only attribute of folders; it only marks files.
    const bool readOnlyFile =
        (attributes & FILE_ATTRIBUTE_READONLY) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    // Only writing can be refused here: for read and execute, modes 4 and 1, it is enough that the
    // path exists.
    if ((mode & writeBit) != 0 && readOnlyFile) {
        return -1;
    }
    return 0;
}

bool LBFile::recursiveMkdir(const char* path)
{
    std::wstring wide;
    if (isNullOrEmpty(path) || !WindowsPath::toWide(path, &wide)) {
        return false;
    }
    const std::size_t root = rootLength(wide);
    for (std::size_t end = wide.find(L'\\', root); end != std::wstring::npos; end = wide.find(L'\\', end + 1)) {
        // A doubled separator names no new directory: in C:\a\\b the root is 3 long, index 4
        // creates C:\a, index 5 is skipped, and the whole path follows after the loop.
        if (end > root && wide[end - 1] != L'\\' && !createOneDirectory(wide.substr(0, end))) {
            return false;
        }
    }
    if (wide.size() > root && wide.back() != L'\\' && !createOneDirectory(wide)) {
        return false;
    }
    // This also settles a path that is only a root, for which nothing was created.
    return isDirectory(wide);
}

#else

int LBFile::access(const char* path, int mode)
{
    if (isNullOrEmpty(path) || (mode & ~allModeBits) != 0) {
        return -1;
    }
    int checks = mode == LBFile::Exists ? F_OK : 0;
    if ((mode & readBit) != 0) {
        checks |= R_OK;
    }
    if ((mode & writeBit) != 0) {
        checks |= W_OK;
        // Creating or replacing an entry of a folder needs its search permission as well.
        if (isDirectory(path)) {
            checks |= X_OK;
        }
    }
    if ((mode & executeBit) != 0) {
        checks |= X_OK;
    }
    return ::access(path, checks) == 0 ? 0 : -1;
}

bool LBFile::recursiveMkdir(const char* path)
{
    if (isNullOrEmpty(path)) {
        return false;
    }
    const std::string text(path);
    // The search starts at 1, so a leading slash never yields an empty name to create. For /a//b
    // it makes /a at index 2, skips index 3 and leaves the whole path to the step after the loop.
    for (std::size_t end = text.find('/', 1); end != std::string::npos; end = text.find('/', end + 1)) {
        if (text[end - 1] != '/' && !createOneDirectory(text.substr(0, end))) {
            return false;
        }
    }
    if (text.back() != '/' && !createOneDirectory(text)) {
        return false;
    }
    return isDirectory(text);
}

#endif
