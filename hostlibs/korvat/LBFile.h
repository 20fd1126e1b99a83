#pragma once

#include "KorvatExport.h"

class LBString;

// File tests and directory creation on the real file system. Paths are UTF-8 with "/" or "\"
// separators; on Windows they are converted to UTF-16 for every call.
class KORVAT_API LBFile {
public:
    // The modes of access that the writers ask for.
    enum AccessMode {
        Exists = 0,   // the path exists
        Writable = 2  // the path may be written
    };

    // Backslashes become "/", in place.
    static void normalizePathToUnix(LBString* path);
    // Exists: 0 when the path exists; Writable: 0 when it may be written; else -1. Other modes are
    // the bits 4 (read), 2 (write) and 1 (execute or search), all asked for at once.
    // A bare drive ("C:") means its root.
    static int access(const char* path, int mode);
    // Creates the directory and every missing parent; true when it exists afterwards.
    static bool recursiveMkdir(const char* path);
};
