/*
 * Keeps the latest failure of each thread as a reason together with the system's code, and turns
 * reasons into short texts. Operations write it through record or recordSystemError, and a program
 * reads it afterwards on the same thread.
 */
#include "LBFileFailure.h"

namespace {

// One record per thread, as errno: the operations of one thread never see another's failures.
struct Recorded {
    LBFileFailure::Reason reason;
    int systemError;
};

// Both values are replaced together, so the code belongs to the reason beside it. A later failure
// overwrites an earlier one.
thread_local Recorded last{LBFileFailure::None, 0};

}  // namespace

LBFileFailure::Reason LBFileFailure::getLast() { return last.reason; }

int LBFileFailure::getLastSystemError() { return last.systemError; }

void LBFileFailure::clear() { last = Recorded{None, 0}; }

const char* LBFileFailure::describe(Reason reason)
{
    // Other, and a value outside the enumeration, end at the general text below, so the result is
    // never null. The texts are literals and must not be freed.
    switch (reason) {
    case None:
        return "no failure";
    case NoSpace:
        return "no space left on the disk";
    case OutOfMemory:
        return "out of memory";
    case PermissionDenied:
        return "permission denied";
    case ReadOnlyFileSystem:
        return "the file system is read-only";
    case NotFound:
        return "no such file or folder";
    case NotAFolder:
        return "a name on the way is not a folder";
    case IsAFolder:
        return "it is a folder";
    case NameTooLong:
        return "the name is too long";
    case TooManyLinks:
        return "too many levels of links";
    case ForeignLink:
        return "a link of another user in a folder that anyone may write into";
    case DanglingLink:
        return "a link to a file that does not exist";
    case FileTooLarge:
        return "the file is larger than allowed";
    case InputOutput:
        return "an input or output error of the device";
    case Other:
        break;
    }
    return "an error of the system";
}

void LBFileFailure::record(Reason reason, int systemError) { last = Recorded{reason, systemError}; }

// The raw code is kept beside the reason, so an error that maps to Other can still be told apart.
void LBFileFailure::recordSystemError(int systemError) { record(reasonOfSystemError(systemError), systemError); }
