#pragma once

#include <string>
#include <vector>

// What LBFile asks of the operating system. One source for POSIX and one for Windows, chosen by the
// build. Internal to the base library: not installed, not exported. Paths are UTF-8; a failure
// records its reason in LBFileFailure, and memory that runs out throws std::bad_alloc.
class FilePlatform {
public:
    // LBFile::access, for a path that is neither null nor empty and a mode of the three bits.
    static int access(const char* path, int mode);
    // Makes every missing folder of the path, the last one included; true when the path is a folder
    // afterwards. Each folder is listed in made before it is made, and taken out again when it turns
    // out to be there already, so that made never lacks a folder that was made.
    static bool makeFolders(const char* path, std::vector<std::string>& made);
    // Removes the folders listed, deepest first; one that someone filled meanwhile stays listed.
    static void removeFolders(std::vector<std::string>& made);
};
