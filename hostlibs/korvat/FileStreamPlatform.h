#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What LBFileOutputStream asks of the operating system. One source for POSIX and one for Windows,
// chosen by the build. Internal to the base library: not installed, not exported. A handle is a
// descriptor or a Windows handle, held as a pointer. Every operation that fails records its reason
// in LBFileFailure, abandonHandle and removeFile excepted.
class FileStreamPlatform {
public:
    // Longest file name that the file systems take (bytes on POSIX, UTF-16 units on Windows).
    static constexpr std::size_t longestName = 255;
    // One write call hands over at most this much, well inside every platform's count type.
    static constexpr std::size_t largestChunk = std::size_t{1} << 30;

    static void* invalidHandle() { return reinterpret_cast<void*>(static_cast<std::intptr_t>(-1)); }

    // Opens what the text of target goes to. A regular file, or one that does not exist yet, gets a
    // fresh temporary file beside it, whose path goes into temporary, and target becomes the path of
    // the file itself, its links resolved. Any other file (a device, a FIFO) is opened to be written
    // in place, and temporary stays empty. invalidHandle() when the target cannot be written: a
    // folder, a link that another user owns in a shared folder, a link to nothing (never a file made
    // where it points).
    static void* open(std::string& target, std::string& temporary);
    // Hands over all size bytes. toDisk: the file will be flushed to disk, so its pieces are sent on
    // their way there while the next is written.
    static bool writeAll(void* handle, const char* data, std::size_t size, bool toDisk);
    static bool syncToDisk(void* handle);
    static bool closeHandle(void* handle);
    // Closes a handle whose work is dropped after a failure, recording nothing of its own, so that
    // the reason of that failure stays the one recorded.
    static void abandonHandle(void* handle);
    // Removes a temporary file.
    static void removeFile(const std::string& path);
    // Puts the temporary file in the target's place.
    static bool replaceFile(const std::string& temporary, const std::string& target);
};
