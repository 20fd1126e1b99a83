#include "LBFile.h"

#include <string>

#include "LBString.h"

// The platform's side (access, recursiveMkdir with its list) is in LBFilePosix.cpp and
// LBFileWindows.cpp.

void LBFile::normalizePathToUnix(LBString* path)
{
    if (path == nullptr) {
        return;
    }
    std::string text(path->getChar(), path->getByteLength());
    if (text.find('\\') == std::string::npos) {
        return;
    }
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    *path = LBString(text.data(), text.size());
}

bool LBFile::recursiveMkdir(const char* path) { return recursiveMkdir(path, nullptr); }
