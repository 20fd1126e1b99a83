#pragma once

#include "KorvatExport.h"

class LBListString;
class LBString;

// File tests and directory creation on the real file system. Paths are UTF-8 with "/" or "\"
// separators; on Windows they are converted to UTF-16 for every call.
//
// Symbolic links on POSIX: a link is followed as the system follows it, except a link that another
// user owns in a folder that anyone may write into and only an entry's owner may delete from (the
// sticky bit, as in the system's temporary folder), unless that user owns the folder too. Such a
// link is refused wherever it stands on a path, and so is a link to a file that does not exist:
// neither is a way to a file that may be written or created. A failure records its reason in
// LBFileFailure. Memory that runs out is no answer: access and recursiveMkdir then throw
// std::bad_alloc, as the strings do (recursiveMkdir having removed the folders it made), rather
// than give a result that would take an existing file for a missing one.
class KORVAT_API LBFile {
public:
    // The modes of access that the writers ask for.
    enum AccessMode {
        Exists = 0,   // the path exists
        Writable = 2  // the path may be written
    };

    // Backslashes become "/", in place.
    static void normalizePathToUnix(LBString* path);
    // Exists: 0 when the path names something; a link as its last name counts, whether or not it
    // leads anywhere or may be followed, so that a file is never created over one. Writable: 0 when
    // what the path reaches exists and may be written (a folder: entries may be made in it), through
    // links that may be followed. Else -1. Other modes are the bits 4 (read), 2 (write) and 1
    // (execute or search), all asked for at once, as Writable. A bare drive ("C:") means its root.
    static int access(const char* path, int mode);
    // Creates the directory and every missing parent; true when it exists afterwards. A failure
    // leaves no folder that this call made, unless someone filled it meanwhile.
    static bool recursiveMkdir(const char* path);
    // The same, and every folder that this call made, and that is there when it returns, is added
    // to made as a new string of a path that reaches it, parents first (on POSIX the path without
    // links, relative when the given one is): a folder that was there already is never among them.
    // So a program can remove exactly what it made, deepest first, after a later failure.
    static bool recursiveMkdir(const char* path, LBListString* made);
};
