#include "LBFileOutputStream.h"

#include <cstring>
#include <new>
#include <string>

#include "FileStreamPlatform.h"
#include "LBFileFailure.h"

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

// Without memory for the path the stream is failed from the start, and takes nothing.
LBFileOutputStream::LBFileOutputStream(const char* path, FileMode /*mode*/)
    : handle(FileStreamPlatform::invalidHandle()), opened(false), failed(false), closed(false)
{
    try {
        targetPath = path != nullptr ? path : "";
    } catch (const std::bad_alloc&) {
        LBFileFailure::record(LBFileFailure::OutOfMemory, 0);
        failed = true;
    }
}

LBFileOutputStream::~LBFileOutputStream()
{
    if (!closed) {
        discard();
    }
}

// Every write goes straight to the operating system, so flushing asks for nothing more. A write
// that cannot be made because of the caller (no text, a stream that failed or closed before)
// records no reason: the one of the earlier failure stays.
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
        handle = FileStreamPlatform::invalidHandle();
        bool done = false;
        try {
            done = temporaryPath.empty() ? FileStreamPlatform::closeHandle(file)
                                         : commitTemporary(file, temporaryPath, targetPath);
        } catch (const std::bad_alloc&) {
            LBFileFailure::record(LBFileFailure::OutOfMemory, 0);
        }
        if (done) {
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

// Without memory for the paths nothing is opened, and no temporary file is left.
bool LBFileOutputStream::open()
{
    opened = true;
    try {
        handle = FileStreamPlatform::open(targetPath, temporaryPath);
    } catch (const std::bad_alloc&) {
        LBFileFailure::record(LBFileFailure::OutOfMemory, 0);
        handle = FileStreamPlatform::invalidHandle();
    }
    return handle != FileStreamPlatform::invalidHandle();
}

void LBFileOutputStream::discard()
{
    if (handle != FileStreamPlatform::invalidHandle()) {
        FileStreamPlatform::abandonHandle(handle);
        handle = FileStreamPlatform::invalidHandle();
    }
    if (!temporaryPath.empty()) {
        FileStreamPlatform::removeFile(temporaryPath);
        temporaryPath.clear();
    }
}
