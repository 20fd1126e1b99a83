#pragma once

#include <string>

#include "KorvatExport.h"
#include "LBObject.h"

// Writes a file so that it is never left half-written or emptied. A regular file (or a new one)
// is written into a temporary file in the same folder, flushed to disk and renamed over the target
// by close(); a stream destroyed without close() removes the temporary file and leaves the target
// as it was. A target that is not a regular file (a device, a FIFO) is written in place. A symbolic
// link is followed: the file it points to is replaced and the link stays. A link to a file that
// does not exist is refused (nothing is created where it points), and so is a link that another
// user owns in a folder that anyone may write into (see LBFile), wherever it stands on the path. An
// existing file keeps its permission bits. On POSIX each temporary file is entered in
// LBTemporaryFileRegistry while it exists, for a program that removes such files when a signal
// stops it. Nothing throws: a write or close that fails, memory running out included, gives false
// and records its reason in LBFileFailure.
class KORVAT_API LBFileOutputStream : public LBObject {
public:
    enum FileMode { Replace = 0 };

    LBFileOutputStream(const char* path, FileMode mode);
    LBFileOutputStream(const LBFileOutputStream&) = delete;
    LBFileOutputStream& operator=(const LBFileOutputStream&) = delete;
    ~LBFileOutputStream() override;

    // Appends the text. flush 1 hands it to the operating system at once. false on any failure,
    // an unopened file included; after a failure the stream takes nothing more.
    bool write(const char* text, int flush);
    // Makes the written text the file's content. false when that fails; the target is then as it was.
    bool close();

    const char* getClassName() const override;

private:
    bool open();
    void discard();

#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4251)
#endif
    std::string targetPath;     // the file that receives the text (its links resolved)
    std::string temporaryPath;  // empty when writing in place
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
    void* handle;  // the open file (a descriptor or a Windows handle)
    bool opened;
    bool failed;
    bool closed;
};
