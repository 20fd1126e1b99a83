#pragma once

#include "KorvatExport.h"

class LBString;

// File tests and directory creation on the real file system. Paths are UTF-8 with "/" or "\"
// separators; on Windows they are converted to UTF-16 for every call.
class KORVAT_API LBFile {
public:
    // Backslashes become "/", in place.
    static void normalizePathToUnix(LBString* path);
    // mode 0: 0 when the path exists; mode 2: 0 when it may be written; else -1.
    // A bare drive ("C:") means its root.
    static int access(const char* path, int mode);
    // Creates the directory and every missing parent; true when it exists afterwards.
    static bool recursiveMkdir(const char* path);
};
