#pragma once

#include "KorvatExport.h"

// Why the last file operation of the base library on this thread failed, as errno tells it for the
// system's calls: so that a program that reports a failed write can name its cause (a full disk, no
// memory, a refused link) besides the message code. Recorded when LBFileOutputStream's write or close
// gives false, when LBFile::recursiveMkdir gives false, and when LBFile::access gives -1 for any cause
// but a path that names nothing where only its existence was asked. A success records nothing and
// clears nothing: clear() before the operations whose failure is to be explained, and read the
// reason once one of them has failed.
class KORVAT_API LBFileFailure {
public:
    enum Reason {
        None = 0,
        NoSpace,             // the disk, or the user's quota on it, is full
        OutOfMemory,         // no memory for the operation
        PermissionDenied,    // the file or a folder on its way may not be written or searched
        ReadOnlyFileSystem,  // the file lies on a file system mounted read-only
        NotFound,            // the path, or a folder on its way, does not exist
        NotAFolder,          // a name on the way to the path is no folder
        IsAFolder,           // a file was to be written where a folder is
        NameTooLong,         // a name or the whole path is too long for the system
        TooManyLinks,        // the links on the way lead in a loop, or too far
        ForeignLink,         // a link on the way belongs to another user and lies in a shared folder
        DanglingLink,        // the path is a link to a file that does not exist
        FileTooLarge,        // the file grew past the size that the process or the file system allows
        InputOutput,         // the device reported an error
        Other                // any other error of the system
    };

    // The reason of the last failure recorded on this thread since the last clear(); None without one.
    static Reason getLast();
    // The system's own code of that failure (errno, or GetLastError on Windows); 0 when the reason is
    // the library's own finding (a refused link) or there is none.
    static int getLastSystemError();
    static void clear();

    // The reason in a few words, for a message: "no space left on the disk", "out of memory", ...
    static const char* describe(Reason reason);

    // What the base library's operations call when they fail.
    static void record(Reason reason, int systemError);
    // The reason that belongs to a code of the system (errno, or GetLastError on Windows).
    static void recordSystemError(int systemError);
    static Reason reasonOfSystemError(int systemError);
};
