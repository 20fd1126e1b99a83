/*
 * Opens the target on the first write, or in close() when nothing was written, so a stream merely
 * built and destroyed touches no file. Text goes straight to the platform's handle, and close()
 * commits it. A failure sets failed and calls discard(), after which later writes are refused.
 */
#include "LBFileOutputStream.h"

#include <cstring>
#include <string>

#include "FileStreamPlatform.h"

namespace {

// Flushes and closes the temporary file, then puts it in the target's place.
bool commitTemporary(void* file, const std::string& temporary, const std::string& target)
{
    // The handle is closed even after a failed flush, and before the move, which Windows refuses
    // while the file is open.
    const bool synced = FileStreamPlatform::syncToDisk(file);
    const bool released = FileStreamPlatform::closeHandle(file);
    return synced && released && FileStreamPlatform::replaceFile(temporary, target);
}

}  // namespace

LBFileOutputStream::LBFileOutputStream(const char* path, FileMode /*mode*/)
    : targetPath(path != nullptr ? path : ""), handle(FileStreamPlatform::invalidHandle()), opened(false),
      failed(false), closed(false)
{
}

LBFileOutputStream::~LBFileOutputStream()
{
    if (!closed) {
        discard();
    }
}

// Every write goes straight to the operating system, so flushing asks for nothing more.
bool LBFileOutputStream::write(const char* text, int /*flush*/)
{
    const bool written = !failed && !closed && text != nullptr && (opened || open()) &&
                         FileStreamPlatform::writeAll(handle, text, std::strlen(text), !temporaryPath.empty());
    if (!written) {
        failed = true;
        discard();
    }
    return written;
}

bool LBFileOutputStream::close()
{
    if (closed) {
        return !failed;
    }
    if (!failed && !opened && !open()) {
        failed = true;
    }
    if (!failed) {
        void* file = handle;
        // Given up before the file is closed, so that discard() cannot close the same handle
        // twice.
        handle = FileStreamPlatform::invalidHandle();
        const bool done = temporaryPath.empty() ? FileStreamPlatform::closeHandle(file)
                                                : commitTemporary(file, temporaryPath, targetPath);
        if (done) {
            // The temporary has become the target; after a failure the path stays, so that
            // discard() removes the file.
            temporaryPath.clear();
        }
        failed = !done;
    }
    if (failed) {
        discard();
    }
    closed = true;
    return !failed;
}

const char* LBFileOutputStream::getClassName() const { return "LBFileOutputStream"; }

bool LBFileOutputStream::open()
{
    // Set before the attempt, so that a failed open is not tried again.
    opened = true;
    handle = FileStreamPlatform::open(targetPath, temporaryPath);
    return handle != FileStreamPlatform::invalidHandle();
}

void LBFileOutputStream::discard()
{
    // Closing comes first, as Windows cannot delete a file opened without sharing while its handle
    // is open.
    if (handle != FileStreamPlatform::invalidHandle()) {
        FileStreamPlatform::closeHandle(handle);
        handle = FileStreamPlatform::invalidHandle();
    }
    if (!temporaryPath.empty()) {
        FileStreamPlatform::removeFile(temporaryPath);
        temporaryPath.clear();
    }
}
