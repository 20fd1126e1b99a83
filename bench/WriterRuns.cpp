/*
 * Runs the part table writer once and reduces the outcome to a byte count and an error text. One
 * status collects the messages of both init and writing, and statusError turns it into text at
 * whichever point the run ends.
 */
#include "WriterRuns.h"

#include "LBMessage.h"
#include "LBString.h"
#include "LDPtfWriter.h"

namespace bench {

std::size_t textBytes(LBListString* lines, int firstEntry)
{
    std::size_t bytes = 0;
    for (int i = firstEntry; i < lines->getSize(); ++i) {
        bytes += lines->getAt(i)->getByteLength() + 1;
    }
    return bytes;
}

std::string statusError(const LBStatus& status)
{
    // A run that did not fail but left a message is still reported, so warnings show up too.
    if (!status.isFailed() && status.getMessageCount() == 0) {
        return std::string();
    }
    std::string text = "writer reported";
    for (int i = 0; i < status.getMessageCount(); ++i) {
        const LBMessage* m = status.getMessageAt(i);
        text += std::string(" ") + m->getCode() + ":" + (m->getArgument(0) ? m->getArgument(0) : "");
    }
    return text;
}

std::string runPtfWriter(LBListOb* parts, LBListOb* defaultNames, const std::string& path, std::size_t* bytesOut)
{
    LBStatus status;
    LDPtfWriter writer(parts, defaultNames);
    bool initialised;
    if (path.empty()) {
        initialised = writer.init(nullptr, true, &status);
    } else {
        LBString target(path.c_str());
        initialised = writer.init(&target, true, &status);
    }
    if (!initialised) {
        // Returns before bytesOut is set, so the caller's value stays as it was.
        return statusError(status);
    }
    writer.writePtfFile(&status);
    if (bytesOut != nullptr) {
        *bytesOut = textBytes(writer.getPtfStrList(), 0);
    }
    return statusError(status);
}

}  // namespace bench
