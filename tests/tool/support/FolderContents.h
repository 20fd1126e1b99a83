#pragma once

#include <string>
#include <vector>

// Every file and folder below a folder, as sorted relative paths ("out", "out/a.ptf").
class FolderContents {
public:
    static std::vector<std::string> of(const std::string& folder);
};
