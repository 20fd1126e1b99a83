// The Windows side of LBFile, on the UTF-16 file API.

#include "FilePlatform.h"

#include <new>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "LBFile.h"
#include "LBFileFailure.h"
#include "WindowsPath.h"

namespace {

constexpr int writeBit = LBFile::Writable;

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

bool isDirectory(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(withDriveRoot(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The attributes of what a link leads to, through every link; false for a link to nothing.
bool attributesBehindLink(const std::wstring& path, DWORD* attributes)
{
    const HANDLE file =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION details;
    const bool known = GetFileInformationByHandle(file, &details) != 0;
    CloseHandle(file);
    if (known) {
        *attributes = details.dwFileAttributes;
    }
    return known;
}

// Length of the part that cannot be created: "C:\", "\\server\share\" or a leading "\".
std::size_t rootLength(const std::wstring& path)
{
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == L':') {
        return path.size() > 2 && path[2] == L'\\' ? 3 : 2;
    }
    if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        std::size_t end = 2;
        for (int separators = 0; end < path.size() && separators < 2; ++end) {
            if (path[end] == L'\\') {
                ++separators;
            }
        }
        return end;
    }
    return path.empty() || path[0] != L'\\' ? 0 : 1;
}

// Creates one folder unless it is there; made tells which. A file in the way fails.
bool createOneDirectory(const std::wstring& path, bool* made)
{
    *made = false;
    if (CreateDirectoryW(path.c_str(), nullptr)) {
        *made = true;
        return true;
    }
    const DWORD error = GetLastError();
    if (isDirectory(path)) {
        return true;
    }
    LBFileFailure::recordSystemError(static_cast<int>(error == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : error));
    return false;
}

// Makes one folder of the path where it is missing; made lists it while it may be made, and keeps
// it when it was.
bool makeOne(const std::wstring& folder, std::vector<std::string>& made)
{
    made.push_back(WindowsPath::toUtf8(folder));
    bool madeNow = false;
    const bool there = createOneDirectory(folder, &madeNow);
    if (!madeNow) {
        made.pop_back();
    }
    return there;
}

}  // namespace

// Memory that runs out is no answer: std::bad_alloc leaves, as from every string of the library.
int FilePlatform::access(const char* path, int mode)
{
    try {
        std::wstring wide;
        if (!WindowsPath::toWide(path, &wide)) {
            return -1;
        }
        DWORD attributes = GetFileAttributesW(withDriveRoot(wide).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            const bool namesNothing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
            if (mode != LBFile::Exists || !namesNothing) {
                LBFileFailure::recordSystemError(static_cast<int>(error));
            }
            return -1;
        }
        // A link counts as there; what it leads to must be there to be written.
        if (mode == LBFile::Exists) {
            return 0;
        }
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !attributesBehindLink(wide, &attributes)) {
            LBFileFailure::record(LBFileFailure::DanglingLink, static_cast<int>(GetLastError()));
            return -1;
        }
        // Windows ignores the read-only attribute of folders; it only marks files.
        const bool readOnlyFile =
            (attributes & FILE_ATTRIBUTE_READONLY) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        if ((mode & writeBit) != 0 && readOnlyFile) {
            LBFileFailure::record(LBFileFailure::PermissionDenied, ERROR_ACCESS_DENIED);
            return -1;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        LBFileFailure::record(LBFileFailure::OutOfMemory, ERROR_NOT_ENOUGH_MEMORY);
        throw;
    }
}

// Every folder of the path from its root, made where missing.
bool FilePlatform::makeFolders(const char* path, std::vector<std::string>& made)
{
    std::wstring wide;
    if (!WindowsPath::toWide(path, &wide)) {
        LBFileFailure::recordSystemError(ERROR_INVALID_NAME);
        return false;
    }
    const std::size_t root = rootLength(wide);
    for (std::size_t end = wide.find(L'\\', root); end != std::wstring::npos; end = wide.find(L'\\', end + 1)) {
        if (end > root && wide[end - 1] != L'\\' && !makeOne(wide.substr(0, end), made)) {
            return false;
        }
    }
    if (wide.size() > root && wide.back() != L'\\' && !makeOne(wide, made)) {
        return false;
    }
    if (!isDirectory(wide)) {
        LBFileFailure::recordSystemError(ERROR_DIRECTORY);
        return false;
    }
    return true;
}

void FilePlatform::removeFolders(std::vector<std::string>& made)
{
    for (std::size_t i = made.size(); i > 0; --i) {
        std::wstring wide;
        if (WindowsPath::toWide(made[i - 1], &wide) && RemoveDirectoryW(wide.c_str())) {
            made.erase(made.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
}
