// The reasons of GetLastError's codes.

#include "LBFileFailure.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Maps a GetLastError code to the reasons the POSIX side uses; several codes may share one, and an
// unlisted code gives Other.
LBFileFailure::Reason LBFileFailure::reasonOfSystemError(int systemError)
{
    // Callers pass the DWORD as an int; the cast restores its value.
    switch (static_cast<DWORD>(systemError)) {
    case ERROR_SUCCESS:
        return None;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return NoSpace;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return OutOfMemory;
    // Opening a folder as a file also reports this code, so it gives PermissionDenied, not
    // IsAFolder.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return PermissionDenied;
    case ERROR_WRITE_PROTECT:
        return ReadOnlyFileSystem;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return NotFound;
    // LBFile records this code in place of ERROR_ALREADY_EXISTS when a file blocks a folder.
    case ERROR_DIRECTORY:
        return NotAFolder;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return NameTooLong;
    case ERROR_CANT_RESOLVE_FILENAME:
        return TooManyLinks;
    case ERROR_FILE_TOO_LARGE:
        return FileTooLarge;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_GEN_FAILURE:
        return InputOutput;
    default:
        return Other;
    }
}
