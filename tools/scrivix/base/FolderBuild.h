#pragma once

#include <string>
#include <vector>

namespace scrivix::base {

// A file of a folder that FolderBuild makes.
struct FolderFile {
    std::string path;  // in the folder: a name, or a folder's name, "/" and a name
    std::string text;
};

// Makes a folder that is to appear whole or not at all. The folder is built beside its place, in a
// hidden folder of its own that no one else reads, its files written plainly and the whole flushed
// to disk once; then it is moved into its place in one step. So the folder is whole or absent
// whatever ends the tool: a fault removes what was made, and so does the handler of a stopping
// signal (PendingRemovals); only a kill leaves the hidden folder. An empty folder at the place is
// replaced, keeping its permission bits; a folder made takes those that the umask leaves. The
// current folder, empty, is filled in place instead: the hidden folder is made inside it and its
// entries moved out of it, the folders first.
class FolderBuild {
public:
    // Creates the folder place, and its missing parents, with the folders (names) and the files in
    // it. A fault throws ToolError naming the folder, a folder or a file in it as place shows it,
    // with the system's reason, and removes what was made.
    static void make(const std::string& place, const std::vector<std::string>& folders,
                     const std::vector<FolderFile>& files);
};

}  // namespace scrivix::base
