/*
 * Reads a file or standard input whole into one heap buffer, which view then shows without a copy.
 * Both ways in first drop the former content, take the size of a regular file from fstat as a
 * hint, and leave the reading to readAll, which goes on until the system reports the end. Faults
 * come back as a reason text, which the throwing variants turn into a ToolError. A view holds only
 * until the next read or the end of the object.
 */
#include "FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ToolError.h"

namespace scrivix::base {

namespace {

// Closes the file on every way out.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    int get() const { return descriptor; }

private:
    int descriptor;
};

constexpr std::size_t kFirstRoomOfAStream = std::size_t{1} << 16;

}  // namespace

void FileBytes::readOrThrow(const std::string& path)
{
    std::string reason;
    if (!read(path, reason)) {
        throw ToolError(path, "cannot be read: " + reason);
    }
}

void FileBytes::readInputOrThrow(const std::string& path)
{
    if (path != kStandardInput) {
        readOrThrow(path);
        return;
    }
    buffer.reset();
    size = 0;
    struct stat info {};
    const bool regular = ::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0;
    std::string reason;
    if (!readAll(STDIN_FILENO, regular ? static_cast<std::size_t>(info.st_size) : 0, reason)) {
        throw ToolError(kStandardInputName, "cannot be read: " + reason);
    }
}

std::string FileBytes::nameOf(const std::string& path) { return path == kStandardInput ? kStandardInputName : path; }

bool FileBytes::read(const std::string& path, std::string& reason)
{
    buffer.reset();
    size = 0;
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat info {};
    const bool regular = ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0;
    return readAll(file.get(), regular ? static_cast<std::size_t>(info.st_size) : 0, reason);
}

std::string_view FileBytes::view() const { return std::string_view(buffer.get(), size); }

// Reads to the end of the file into room for expected bytes and one more, so that a file that has
// grown meanwhile is noticed and read whole as well.
bool FileBytes::readAll(int descriptor, std::size_t expected, std::string& reason)
{
    // A regular file of 100 bytes gets room for 101: the first read can take all 100, and the
    // second still has one byte of room in which to meet the end. A size of 0 falls back to the
    // stream's room.
    std::size_t room = expected > 0 ? expected + 1 : kFirstRoomOfAStream;
    buffer.reset(new char[room]);
    for (;;) {
        // A read into no room would return 0 and pass for the end of the file, so a full buffer is
        // doubled first.
        if (size == room) {
            std::unique_ptr<char[]> grown(new char[2 * room]);
            std::memcpy(grown.get(), buffer.get(), size);
            buffer = std::move(grown);
            room *= 2;
        }
        const ssize_t count = ::read(descriptor, buffer.get() + size, room - size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (count == 0) {
            return true;
        }
        size += static_cast<std::size_t>(count);
    }
}

}  // namespace scrivix::base
