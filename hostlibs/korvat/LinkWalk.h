#pragma once

#include <string>
#include <vector>

#include "LBFileFailure.h"

// The walk that the system takes along a path, one name at a time, with every symbolic link on the
// way read and followed here rather than by the system, so that the walk refuses what no output may
// be reached through:
// - a link that another user owns in a folder that anyone may write into and only an entry's owner
//   may delete from (the sticky bit, as the system's temporary folder has), unless the same user
//   owns the folder: the rule by which Linux protects links in such folders (protected_symlinks),
//   held here whatever the system's setting, since a link that a program reads and follows itself
//   is never checked by the system;
// - a link that leads to nothing: a name in its text, or in the text of the links it leads to,
//   that does not exist.
// The walk's result names no link on its way, so that what the system is then given reaches the
// same file without following any. POSIX only; internal to the base library.
class LinkWalk {
public:
    struct Result {
        bool reached;  // false: the walk failed, for reason (and systemError, errno or 0)
        bool exists;   // when reached: false when the last name alone does not exist
        // When reached: the path without links, relative when the given one is; its last name is a
        // link when that was not to be followed.
        std::string path;
        // The given path ends in "/", "." or "..": only a folder fits it, and its last name is
        // followed in any case.
        bool namesAFolder;
        LBFileFailure::Reason reason;
        int systemError;
    };

    // followLast: a link as the last name is followed too; otherwise the path names the link.
    // madeFolders: when given, every missing name of the path itself is made a folder on the way,
    // the last one included, and listed there as it is made (never a name from a link's text: a link
    // to nothing is refused as without madeFolders).
    static Result walk(const std::string& path, bool followLast, std::vector<std::string>* madeFolders = nullptr);
};
