#include "OutputFile.h"

#include <memory>

#include "LBFile.h"
#include "LBFileOutputStream.h"
#include "LBListString.h"
#include "LBMessage.h"
#include "LBStatus.h"
#include "LBString.h"
#include "OutputMessage.h"

bool OutputFile::checkPath(LBString* path, bool overwrite, const Codes& codes, LBStatus* status)
{
    LBFile::normalizePathToUnix(path);

    LBString folder(*path);
    cutToFolder(folder);
    if (LBFile::access(folder.getChar(), LBFile::Exists) == -1) {
        if (!LBFile::recursiveMkdir(folder.getChar())) {
            return reportFailure(status, codes.notWritable, folder.getChar());
        }
    } else if (LBFile::access(folder.getChar(), LBFile::Writable) != 0) {
        return reportFailure(status, codes.notWritable, folder.getChar());
    }

    if (LBFile::access(path->getChar(), LBFile::Exists) != 0) {
        return true;
    }
    if (!overwrite) {
        return reportFailure(status, codes.exists, path->getChar());
    }
    if (LBFile::access(path->getChar(), LBFile::Writable) != 0) {
        return reportFailure(status, codes.notWritable, path->getChar());
    }
    return true;
}

bool OutputFile::reportFailure(LBStatus* status, const char* code, const char* text) noexcept
{
    if (status == nullptr) {
        return false;
    }
    try {
        std::unique_ptr<LBMessage> message(new LBMessage(OutputMessage::domain, code, text, nullptr, nullptr));
        status->addMessage(message.get());
        message.release();  // the status owns it now
    } catch (...) {
        // No memory for the message: the failed mark below still tells the host.
    }
    status->setFailed();
    return false;
}

LBListString* OutputFile::copyOfLines(const LBListString& source, bool secondFlag)
{
    std::unique_ptr<LBListString> copy(new LBListString(true, secondFlag, false, 0));
    for (int i = 0; i < source.getSize(); ++i) {
        const LBString* line = source.getAt(i);
        std::unique_ptr<LBString> lineCopy(line != nullptr ? new LBString(*line) : new LBString());
        copy->add(lineCopy.get());
        lineCopy.release();
    }
    return copy.release();
}

bool OutputFile::writeWhole(const char* path, const char* text, const char* code, LBStatus* status)
{
    LBFileOutputStream stream(path, LBFileOutputStream::Replace);
    // The close puts the text in place of the old file: a failed close is as much a failed write.
    if (stream.write(text, 1) && stream.close()) {
        return true;
    }
    return reportFailure(status, code, path);
}

// The cut of the path test: the text before the last "/". A path whose only "/" is its first
// character lies in the root, and a bare file name in the current folder; the cut would leave
// either empty.
void OutputFile::cutToFolder(LBString& path)
{
    const int lastSlash = path.reverseFind("/", false);
    if (lastSlash > 0) {
        path.substring(0, lastSlash - 1, &path);
    } else if (lastSlash == 0) {
        path = "/";
    } else {
        path = ".";
    }
}
