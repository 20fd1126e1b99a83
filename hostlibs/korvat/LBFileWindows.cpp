// The Windows side of LBFile, on the UTF-16 file API.

#include "LBFile.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "LBFileFailure.h"
#include "LBListString.h"
#include "LBString.h"
#include "WindowsPath.h"

namespace {

constexpr int executeBit = 1;
constexpr int writeBit = LBFile::Writable;
constexpr int readBit = 4;
constexpr int allModeBits = executeBit | writeBit | readBit;

bool isNullOrEmpty(const char* path) { return path == nullptr || *path == '\0'; }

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

// The folders made are created along the path in order; a failed call removes them again, deepest
// first, and one that someone filled meanwhile stays.
void removeMade(std::vector<std::wstring>& made)
{
    for (std::size_t i = made.size(); i > 0; --i) {
        if (RemoveDirectoryW(made[i - 1].c_str())) {
            made.erase(made.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
}

// Hands the folders over to the caller's list, each taken out of made once listed.
void listMade(std::vector<std::wstring>& made, LBListString* list)
{
    if (list == nullptr) {
        made.clear();
        return;
    }
    while (!made.empty()) {
        std::unique_ptr<LBString> folder(new LBString(WindowsPath::toUtf8(made.front()).c_str()));
        list->add(folder.get());
        folder.release();
        made.erase(made.begin());
    }
}

// Every folder of the path from its root, made where missing and listed in made.
bool createAlong(const std::wstring& wide, std::vector<std::wstring>& made)
{
    const std::size_t root = rootLength(wide);
    bool madeNow = false;
    for (std::size_t end = wide.find(L'\\', root); end != std::wstring::npos; end = wide.find(L'\\', end + 1)) {
        if (end > root && wide[end - 1] != L'\\') {
            const std::wstring folder = wide.substr(0, end);
            made.push_back(folder);  // listed first: no folder is made that the list lacks
            if (!createOneDirectory(folder, &madeNow)) {
                made.pop_back();
                return false;
            }
            if (!madeNow) {
                made.pop_back();
            }
        }
    }
    if (wide.size() > root && wide.back() != L'\\') {
        made.push_back(wide);
        if (!createOneDirectory(wide, &madeNow)) {
            made.pop_back();
            return false;
        }
        if (!madeNow) {
            made.pop_back();
        }
    }
    if (!isDirectory(wide)) {
        LBFileFailure::recordSystemError(ERROR_DIRECTORY);
        return false;
    }
    return true;
}

}  // namespace

int LBFile::access(const char* path, int mode)
{
    if (isNullOrEmpty(path) || (mode & ~allModeBits) != 0) {
        return -1;
    }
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

// When memory runs out, the folders made go again before std::bad_alloc leaves.
bool LBFile::recursiveMkdir(const char* path, LBListString* made)
{
    std::vector<std::wstring> folders;
    try {
        std::wstring wide;
        if (isNullOrEmpty(path) || !WindowsPath::toWide(path, &wide)) {
            LBFileFailure::record(LBFileFailure::NotFound, ERROR_PATH_NOT_FOUND);
            return false;
        }
        if (createAlong(wide, folders)) {
            listMade(folders, made);
            return true;
        }
        removeMade(folders);
        listMade(folders, made);
        return false;
    } catch (const std::bad_alloc&) {
        removeMade(folders);
        LBFileFailure::record(LBFileFailure::OutOfMemory, ERROR_NOT_ENOUGH_MEMORY);
        throw;
    }
}
