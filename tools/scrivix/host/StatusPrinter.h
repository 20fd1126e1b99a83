#pragma once

#include <ostream>
#include <string>

#include "LBFileFailure.h"

class LBStatus;

namespace scrivix::host {

// Shows the messages of a writer's status as the host does, one line each:
// "scrivix: error CODE: TEXT: WORDING", WORDING being the host's text for the code, followed by the
// cause where one is known: of a file or folder that cannot be written, the reason that the base
// library recorded for the failure (": no space left on the disk"); of a file that this run writes
// already under another spelling (a message with a second argument), that spelling.
class StatusPrinter {
public:
    explicit StatusPrinter(std::ostream& errors);

    // Prints every message, reason being the failure recorded while the writer ran (None: unknown);
    // true when the status reports a failure.
    bool report(const LBStatus& status, LBFileFailure::Reason reason = LBFileFailure::None);

    static std::string wordingOf(const std::string& code);

private:
    std::ostream& errors;
};

}  // namespace scrivix::host
