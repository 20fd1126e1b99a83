#pragma once

#include <string>

// A fresh folder for one test, removed with everything in it when the object goes. Anyone may
// enter it, so that an unprivileged child can work below it.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::string& path() const;
    // path() + "/" + relative
    std::string file(const std::string& relative) const;

private:
    std::string root;
};

// Whole-file helpers for tests.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);
