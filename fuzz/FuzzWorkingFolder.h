#pragma once

#include <string>

// A folder as the current directory for the object's life, for code that takes paths from the
// current directory. Entering or leaving it fails the run as a finding of the target.
class FuzzWorkingFolder {
public:
    FuzzWorkingFolder(const std::string& folder, const char* target);
    FuzzWorkingFolder(const FuzzWorkingFolder&) = delete;
    FuzzWorkingFolder& operator=(const FuzzWorkingFolder&) = delete;
    ~FuzzWorkingFolder();

private:
    int previous;
    const char* target;
};
