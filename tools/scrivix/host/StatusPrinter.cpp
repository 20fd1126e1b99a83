/*
 * Prints one line for each message of a status and tells the caller whether the section failed.
 * report joins the code, the first argument if there is one, the text from wordingOf and, for some
 * codes, a cause. Arguments are read by position, so whoever creates a message must put the target
 * first and the earlier spelling second.
 */
#include "StatusPrinter.h"

#include "LBMessage.h"
#include "LBStatus.h"
#include "OneLine.h"
#include "OutputMessage.h"

namespace scrivix::host {

StatusPrinter::StatusPrinter(std::ostream& errors) : errors(errors) {}

bool StatusPrinter::report(const LBStatus& status, LBFileFailure::Reason reason)
{
    for (int i = 0; i < status.getMessageCount(); ++i) {
        const LBMessage* message = status.getMessageAt(i);
        const std::string code = message->getCode();
        std::string line = "scrivix: error " + code + ": ";
        if (message->getArgument(0) != nullptr) {
            line += std::string(message->getArgument(0)) + ": ";
        }
        line += wordingOf(code);
        const bool notWritten = code == OutputMessage::fileNotWritten || code == OutputMessage::profileNotWritten;
        if (notWritten && reason != LBFileFailure::None) {
            line += std::string(": ") + LBFileFailure::describe(reason);
        }
        // With the arguments ./a.ptf and a.ptf the line ends in "./a.ptf: the file exists and
        // overwriting is not allowed: this run writes the same file as a.ptf".
        if (code == OutputMessage::fileExists && message->getArgument(1) != nullptr) {
            line += std::string(": this run writes the same file as ") + message->getArgument(1);
        }
        errors << base::oneLine(line) << "\n";
    }
    // A message counts as a failure even if the status is not marked failed; a failed status
    // without messages gives true with nothing printed.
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
