// The Windows side of LBFileOutputStream: the text goes into a temporary file beside the target,
// which MoveFileExW puts in the target's place; a device is written in place. Every failure records
// its reason in LBFileFailure.

#include "FileStreamPlatform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <atomic>
#include <windows.h>

#include "LBFileFailure.h"
#include "WindowsPath.h"

namespace {

HANDLE asWindowsHandle(void* handle) { return static_cast<HANDLE>(handle); }

// Missing and Regular are written through a temporary file, Device in place. Unusable means that
// describeTarget has already recorded the reason, so open only has to give back the invalid
// handle.
enum class TargetKind { Missing, Regular, Device, Unusable };

struct Target {
    TargetKind kind;
    DWORD attributes;   // of the existing file, carried over to its replacement
    std::wstring path;  // the file itself, a link resolved
};

// The path that an open handle really names, links resolved; empty when it cannot be told.
std::wstring finalPathOf(HANDLE file)
{
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    // The first call only asks for the size, which counts the terminating null; the second gives
    // the length without it. A path of 20 characters gives needed 21 and length 20. A length of
    // needed or more means that the path grew between the two calls and did not fit.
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

// GetFileAttributesW tells about the link itself and not about what it leads to, so this is true
// for a dangling link as well.
bool isLink(const std::wstring& path)
{
    const DWORD own = GetFileAttributesW(path.c_str());
    return own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Sorts the target by opening it for its attributes alone, with links followed. The kind starts as
// Unusable, so a branch that refuses the target only has to record its reason.
Target describeTarget(const std::wstring& path)
{
    Target target{TargetKind::Unusable, 0, path};
    // Backup semantics let CreateFileW open a folder, so that a folder is reported as IsAFolder
    // and not as a denied access. Full sharing lets others go on reading, writing or deleting the
    // file during the probe.
    const HANDLE probe =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        // Saved at once, because isLink calls the system again and may change the last error.
        const DWORD error = GetLastError();
        // A dangling link is refused rather than replaced by a plain file.
        if (error == ERROR_FILE_NOT_FOUND && !isLink(path)) {
            // This error says that only the last name is missing: its folder is there, so a
            // temporary file can be made in it.
            target.kind = TargetKind::Missing;
        } else if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            LBFileFailure::record(isLink(path) ? LBFileFailure::DanglingLink : LBFileFailure::NotFound,
                                  static_cast<int>(error));
        } else {
            LBFileFailure::recordSystemError(static_cast<int>(error));
        }
        return target;
    }
    BY_HANDLE_FILE_INFORMATION details;
    // Asked before the file information, which is meant for files on a disk and may fail for a
    // device such as NUL.
    if (GetFileType(probe) != FILE_TYPE_DISK) {
        target.kind = TargetKind::Device;
    } else if (!GetFileInformationByHandle(probe, &details)) {
        LBFileFailure::recordSystemError(static_cast<int>(GetLastError()));
    } else if ((details.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        LBFileFailure::record(LBFileFailure::IsAFolder, 0);
    } else if ((details.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        // Refused here, before any text is written, rather than by MoveFileExW at the very end.
        LBFileFailure::record(LBFileFailure::PermissionDenied, ERROR_ACCESS_DENIED);
    } else {
        target.kind = TargetKind::Regular;
        target.attributes = details.dwFileAttributes;
        // With the link's own path, the move would put a plain file in place of the link and leave
        // the file behind it unchanged.
        if (isLink(path)) {
            target.path = finalPathOf(probe);
            if (target.path.empty()) {
                LBFileFailure::recordSystemError(static_cast<int>(GetLastError()));
                target.kind = TargetKind::Unusable;
            }
        }
    }
    CloseHandle(probe);
    return target;
}

// Gives eight digits for every value, leading zeros kept: 0x1a becomes "0000001a". createTemporary
// counts on that length when it limits the name.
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
    // With room 245 and a high surrogate at index 244, its other half would be cut off, so only
    // 244 units are kept.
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
    // Only a backslash counts as a separator here. A bare name gives an empty folder, and the
    // temporary file then goes into the current directory.
    const std::size_t cut = target.find_last_of(L'\\');
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : target.substr(0, cut + 1);
    const std::wstring name = cut == std::wstring::npos ? target : target.substr(cut + 1);
    // The ten units set aside are two dots and eight hex digits. A name of 250 units is cut to
    // 245, and 1 + 245 + 1 + 8 makes 255, just the longest name allowed.
    const std::wstring base = folder + L"." + shortenedName(name, FileStreamPlatform::longestName - 10) + L".";
    // A hidden, archived and compressed file (0x822) passes on 0x22. When nothing is kept,
    // FILE_ATTRIBUTE_NORMAL is used below, which is valid only on its own.
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The counter is shared by all threads and grows with each try, so names differ even
        // within one clock tick: the multiplier is odd, and different counts give different
        // products in 32 bits. The process id makes a clash between processes less likely; one
        // that still happens is caught by CREATE_NEW.
        const unsigned stamp =
            static_cast<unsigned>(GetTickCount()) ^ (GetCurrentProcessId() << 16) ^ (counter++ * 2654435761u);
        std::wstring candidate = base + hexText(stamp);
        // CREATE_NEW fails when the name is taken, so no existing file is overwritten. Share mode
        // 0 keeps others from opening the file while it is written, which also means that the
        // handle must be closed before the file can be moved or deleted.
        const HANDLE file = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        kept == 0 ? FILE_ATTRIBUTE_NORMAL : kept, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            temporary->swap(candidate);
            return file;
        }
        const DWORD error = GetLastError();
        // Only a taken name is worth another try; an error such as a denied folder does not depend
        // on the name.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            LBFileFailure::recordSystemError(static_cast<int>(error));
            return INVALID_HANDLE_VALUE;
        }
    }
    LBFileFailure::recordSystemError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

void* FileStreamPlatform::open(std::string& targetPath, std::string& temporaryPath)
{
    std::wstring wide;
    if (!WindowsPath::toWide(targetPath, &wide)) {
        LBFileFailure::recordSystemError(ERROR_INVALID_NAME);
        return invalidHandle();
    }
    const Target target = describeTarget(wide);
    HANDLE file = INVALID_HANDLE_VALUE;
    switch (target.kind) {
    case TargetKind::Missing:
    case TargetKind::Regular: {
        std::wstring temporary;
        file = createTemporary(target.path, target.attributes, &temporary);
        if (file != INVALID_HANDLE_VALUE) {
            // Without memory for the paths the temporary file goes again, and nothing is left.
            try {
                // The conversions may throw but the swaps cannot, so the caller's two strings
                // change together or not at all.
                std::string fileItself = WindowsPath::toUtf8(target.path);
                std::string temporaryFile = WindowsPath::toUtf8(temporary);
                targetPath.swap(fileItself);
                temporaryPath.swap(temporaryFile);
            } catch (...) {
                CloseHandle(file);
                DeleteFileW(temporary.c_str());
                throw;
            }
        }
        break;
    }
    case TargetKind::Device:
        // OPEN_EXISTING makes a device that has gone since the probe an error, where another mode
        // could create a file of that name.
        file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            LBFileFailure::recordSystemError(static_cast<int>(GetLastError()));
        }
        break;
    case TargetKind::Unusable:
        break;
    }
    return file;
}

bool FileStreamPlatform::writeAll(void* handle, const char* data, std::size_t size, bool /*toDisk*/)
{
    while (size > 0) {
        // WriteFile counts in 32 bits, and the limit keeps the cast from losing anything: 2.5 GiB
        // goes out as 1, 1 and 0.5 GiB if each call takes all it is given.
        const DWORD chunk = static_cast<DWORD>(size < largestChunk ? size : largestChunk);
        DWORD written = 0;
        if (!WriteFile(asWindowsHandle(handle), data, chunk, &written, nullptr)) {
            LBFileFailure::recordSystemError(static_cast<int>(GetLastError()));
            return false;
        }
        if (written == 0) {
            // A file that takes nothing more has no room left for it.
            LBFileFailure::recordSystemError(ERROR_DISK_FULL);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool FileStreamPlatform::syncToDisk(void* handle)
{
    // To be of use this comes before closeHandle and replaceFile; otherwise the target's name
    // could stand for text that is not on disk yet.
    if (!FlushFileBuffers(asWindowsHandle(handle))) {
        LBFileFailure::recordSystemError(static_cast<int>(GetLastError()));
        return false;
    }
    return true;
}

bool FileStreamPlatform::closeHandle(void* handle)
{
    if (!CloseHandle(asWindowsHandle(handle))) {
        LBFileFailure::recordSystemError(static_cast<int>(GetLastError()));
        return false;
    }
    return true;
}

void FileStreamPlatform::abandonHandle(void* handle) { CloseHandle(asWindowsHandle(handle)); }

// The handle must be closed first, as the file was opened without sharing. A failure here is not
// recorded, so the reason of an earlier one stands.
void FileStreamPlatform::removeFile(const std::string& path)
{
    std::wstring wide;
    if (WindowsPath::toWide(path, &wide)) {
        DeleteFileW(wide.c_str());
    }
}

// MoveFileExW refuses to replace a read-only file, which keeps such files protected.
bool FileStreamPlatform::replaceFile(const std::string& temporary, const std::string& target)
{
    std::wstring from;
    std::wstring to;
    if (!WindowsPath::toWide(temporary, &from) || !WindowsPath::toWide(target, &to)) {
        LBFileFailure::recordSystemError(ERROR_INVALID_NAME);
        return false;
    }
    // Write-through holds the call back until the move is on disk. A copy to another volume is not
    // permitted, nor needed, since the temporary file lies in the target's folder.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        LBFileFailure::recordSystemError(static_cast<int>(GetLastError()));
        return false;
    }
    return true;
}
