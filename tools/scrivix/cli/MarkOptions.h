#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace scrivix::cli {

// The separation character and the delimiter given on the command line of a command that reads
// part table files, for files that do not show them; each is taken as it is, and none is empty.
struct MarkOptions {
    std::optional<std::string> separation;
    std::optional<std::string> delimiter;

    // Adds --separation and --delimiter to command, which fill options.
    static void addTo(CLI::App& command, MarkOptions& options);

    // An empty mark throws ToolError naming its option.
    void check() const;
};

}  // namespace scrivix::cli
