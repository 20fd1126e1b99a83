#pragma once

#include <string>
#include <vector>

// Every file and folder below a folder, as sorted relative paths ("out", "out/a.ptf"); a link is
// listed by its own path, and the iteration does not follow it.
class FolderContents {
public:
    static std::vector<std::string> of(const std::string& folder);
};
