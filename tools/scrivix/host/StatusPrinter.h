#pragma once

#include <ostream>
#include <string>

class LBStatus;

namespace scrivix::host {

// Shows the messages of a writer's status as the host does, one line each:
// "scrivix: error CODE: TEXT: WORDING", WORDING being the host's text for the code.
class StatusPrinter {
public:
    explicit StatusPrinter(std::ostream& errors);

    // Prints every message; true when the status reports a failure.
    bool report(const LBStatus& status);

    static std::string wordingOf(const std::string& code);

private:
    std::ostream& errors;
};

}  // namespace scrivix::host
