/*
 * Checks an output path from its folder down to the file and stops at the first failure, which
 * adds one message and marks the status failed. The path is normalized first, because folderOf
 * looks only for "/" and the later checks and messages use the changed text.
 */
#include "OutputPathCheck.h"

#include "LBFile.h"
#include "LBMessage.h"
#include "LBStatus.h"
#include "LBString.h"

namespace {

// Modes as in POSIX access(): 0 asks whether the path exists, 2 whether it can be written.
constexpr int existsMode = 0;
constexpr int writableMode = 2;

}  // namespace

bool OutputPathCheck::verify(LBString& path, bool overwrite, LBStatus& status)
{
    LBFile::normalizePathToUnix(&path);
    const LBString folder = folderOf(path);
    if (LBFile::access(folder.getChar(), existsMode) == -1) {
        if (!LBFile::recursiveMkdir(folder.getChar())) {
            reportFailure(status, "104", folder.getChar());
            return false;
        }
    } else if (LBFile::access(folder.getChar(), writableMode) != 0) {
        reportFailure(status, "104", folder.getChar());
        return false;
    }
    if (LBFile::access(path.getChar(), existsMode) != 0) {
        return true;
    }
    if (!overwrite) {
        reportFailure(status, "138", path.getChar());
        return false;
    }
    if (LBFile::access(path.getChar(), writableMode) != 0) {
        reportFailure(status, "104", path.getChar());
        return false;
    }
    return true;
}

void OutputPathCheck::reportFailure(LBStatus& status, const char* code, const char* text)
{
    status.addMessage(new LBMessage("znt", code, text, nullptr, nullptr));
    status.setFailed();
}

LBString OutputPathCheck::folderOf(const LBString& path)
{
    const int slash = path.reverseFind("/", false);
    if (slash < 0) {
        return LBString(".");
    }
    // For "/a.csv" the end index below would be -1; for "out/a.csv" the slash is at 3 and the
    // folder ends at index 2.
    if (slash == 0) {
        return LBString("/");
    }
    LBString folder;
    path.substring(0, slash - 1, &folder);
    return folder;
}
