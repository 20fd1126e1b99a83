#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace scrivix::base {

// The whole content of a file in one buffer of its own. A regular file is read with as few reads as
// the system needs into room made for its size; anything else (a pipe, a device) as it comes.
class FileBytes {
public:
    // false, with the system's reason, when the file cannot be opened or read.
    bool read(const std::string& path, std::string& reason);
    // The same, where a file that cannot be opened or read throws ToolError "PATH: cannot be read:
    // REASON".
    void readOrThrow(const std::string& path);

    // What a command that reads a file takes for standard input, and the name that stands for it in
    // places and messages.
    static constexpr char kStandardInput[] = "-";
    static constexpr char kStandardInputName[] = "standard input";
    // The same as readOrThrow, where kStandardInput reads standard input to its end.
    void readInputOrThrow(const std::string& path);
    // The name of path in places: kStandardInputName for kStandardInput, else path.
    static std::string nameOf(const std::string& path);

    std::string_view view() const;

private:
    bool readAll(int descriptor, std::size_t expected, std::string& reason);

    std::unique_ptr<char[]> buffer;
    std::size_t size = 0;
};

}  // namespace scrivix::base
