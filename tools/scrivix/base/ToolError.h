#pragma once

#include <stdexcept>
#include <string>

namespace scrivix::base {

// A fault that stops a command of the tool: of a job (its file, its JSON), of a CSV table, of a
// part table file, of a file or folder that a command reads or makes, or of the command line.
// place says where: a JSON pointer, "FILE:LINE:COLUMN", a path or an option.
class ToolError : public std::runtime_error {
public:
    ToolError(std::string place, std::string problem);

    const std::string& place() const;
    const std::string& problem() const;
    // The line the command prints: "scrivix: PLACE: PROBLEM", control characters escaped (oneLine).
    std::string line() const;

private:
    std::string where;
    std::string problemText;
};

}  // namespace scrivix::base
