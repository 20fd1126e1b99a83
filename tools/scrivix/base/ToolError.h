#pragma once

#include <stdexcept>
#include <string>

// A fault of the job: its file, its JSON or a CSV table it names; or of a file or folder that a
// command reads or makes. place says where: a JSON pointer, "FILE:LINE:COLUMN" or a path.
class JobError : public std::runtime_error {
public:
    JobError(std::string place, std::string problem);

    const std::string& place() const;
    const std::string& problem() const;
    // The line the command prints: "scrivix: PLACE: PROBLEM", control characters escaped.
    std::string line() const;

private:
    std::string where;
    std::string problemText;
};
