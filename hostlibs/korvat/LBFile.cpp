/*
 * Checks the arguments of file tests and folder creation and leaves the system's part to
 * FilePlatform. Creating folders keeps a list of those made, which is either handed to the caller
 * or used to take them away again after a failure.
 */
#include "LBFile.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FilePlatform.h"
#include "LBFileFailure.h"
#include "LBListString.h"
#include "LBString.h"

namespace {

// Any other bit is refused: mode 6 passes, while 8 or a negative mode gives -1.
constexpr int allModeBits = 1 | 2 | 4;

bool isNullOrEmpty(const char* path) { return path == nullptr || *path == '\0'; }

// Hands the folders over to the caller's list, each taken out of made once listed.
void listMade(std::vector<std::string>& made, LBListString* list)
{
    if (list == nullptr) {
        made.clear();
        return;
    }
    // If memory runs out here, made still holds just the folders not yet listed. The string
    // belongs to folder until add has returned, so a throwing add does not leak it.
    while (!made.empty()) {
        std::unique_ptr<LBString> folder(new LBString(made.front().c_str()));
        list->add(folder.get());
        folder.release();
        made.erase(made.begin());
    }
}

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
    // Going byte by byte is enough in UTF-8, where no byte of a longer sequence equals a
    // backslash.
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    *path = LBString(text.data(), text.size());
}

int LBFile::access(const char* path, int mode)
{
    if (isNullOrEmpty(path) || (mode & ~allModeBits) != 0) {
        return -1;
    }
    return FilePlatform::access(path, mode);
}

bool LBFile::recursiveMkdir(const char* path) { return recursiveMkdir(path, nullptr); }

// A creation that fails removes what it made; so does one that runs out of memory, before
// std::bad_alloc leaves.
bool LBFile::recursiveMkdir(const char* path, LBListString* made)
{
    if (isNullOrEmpty(path)) {
        LBFileFailure::record(LBFileFailure::NotFound, 0);
        return false;
    }
    std::vector<std::string> folders;
    try {
        if (FilePlatform::makeFolders(path, folders)) {
            listMade(folders, made);
            return true;
        }
        FilePlatform::removeFolders(folders);
        // Folders that the removal leaves in the vector are still reported to the caller.
        listMade(folders, made);
        return false;
    } catch (const std::bad_alloc&) {
        FilePlatform::removeFolders(folders);
        LBFileFailure::record(LBFileFailure::OutOfMemory, 0);
        throw;
    }
}
