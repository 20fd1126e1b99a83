// The reasons of errno's codes.

#include "LBFileFailure.h"

#include <cerrno>

// Maps an errno value to a portable reason through one switch: 0 gives None, and a code without a
// case gives Other.
LBFileFailure::Reason LBFileFailure::reasonOfSystemError(int systemError)
{
    switch (systemError) {
    case 0:
        return None;
    case ENOSPC:
    // A used-up disk quota counts as a full disk, though the volume may still have room.
    case EDQUOT:
        return NoSpace;
    case ENOMEM:
        return OutOfMemory;
    case EACCES:
    case EPERM:
        return PermissionDenied;
    case EROFS:
        return ReadOnlyFileSystem;
    case ENOENT:
        return NotFound;
    case ENOTDIR:
        return NotAFolder;
    case EISDIR:
        return IsAFolder;
    case ENAMETOOLONG:
        return NameTooLong;
    case ELOOP:
        return TooManyLinks;
    case EFBIG:
        return FileTooLarge;
    case EIO:
        return InputOutput;
    default:
        return Other;
    }
}
