#include "StatusPrinter.h"

#include "LBMessage.h"
#include "LBStatus.h"
#include "OneLine.h"
#include "OutputMessage.h"

namespace scrivix::host {

StatusPrinter::StatusPrinter(std::ostream& errors) : errors(errors) {}

bool StatusPrinter::report(const LBStatus& status)
{
    for (int i = 0; i < status.getMessageCount(); ++i) {
        const LBMessage* message = status.getMessageAt(i);
        std::string line = "scrivix: error " + std::string(message->getCode()) + ": ";
        if (message->getArgument(0) != nullptr) {
            line += std::string(message->getArgument(0)) + ": ";
        }
        errors << base::oneLine(line + wordingOf(message->getCode())) << "\n";
    }
    return status.isFailed() || status.getMessageCount() > 0;
}

std::string StatusPrinter::wordingOf(const std::string& code)
{
    if (code == OutputMessage::fileNotWritten) {
        return "the file or its folder cannot be written";
    }
    if (code == OutputMessage::profileNotWritten) {
        return "the import profile or its folder cannot be written";
    }
    if (code == OutputMessage::fileExists) {
        return "the file exists and overwriting is not allowed";
    }
    return "unknown message";
}

}  // namespace scrivix::host
