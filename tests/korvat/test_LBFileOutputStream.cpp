#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "LBFileFailure.h"
#include "LBFileOutputStream.h"
#include "TempDir.h"
#include "Unprivileged.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// The names in a folder, sorted, hidden ones included.
Names entriesOf(const std::string& folder)
{
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with a literal list.
    Names names;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::u8path(folder))) {
        names.push_back(entry.path().filename().u8string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// create_directory returns false for a folder that already exists, so this also fails when a test
// reuses a name.
void makeFolder(const std::string& path) { ASSERT_TRUE(fs::create_directory(fs::u8path(path))) << path; }

// The given bits replace the old ones, leaving 0444.
void makeReadOnly(const std::string& path)
{
    fs::permissions(fs::u8path(path), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Windows cannot remove a read-only file, so a test gives the right back before its folder goes.
void makeWritable(const std::string& path)
{
    fs::permissions(fs::u8path(path), fs::perms::owner_write, fs::perm_options::add);
}

// Writes the texts one after the other and closes; "write:<results> close:<result>".
std::string writeAndClose(const std::string& path, const std::vector<std::string>& texts)
{
    // close is called even after a failed write, so its answer is part of the result too: two good
    // writes give "write:11 close:1", and one refused target gives "write:0 close:0".
    LBFileOutputStream stream(path.c_str(), LBFileOutputStream::Replace);
    std::string results = "write:";
    for (const std::string& text : texts) {
        results += stream.write(text.c_str(), 1) ? "1" : "0";
    }
    return results + " close:" + (stream.close() ? "1" : "0");
}

}  // namespace

TEST(LBFileOutputStream, NewFileHoldsExactlyTheWrittenText)
{
    struct Case {
        Names texts;
        std::string expected;
    };
    // The odd 17 bytes keep the size off any round block boundary, so the tail has to be written
    // as well.
    const std::string large(3 * 1024 * 1024 + 17, 'q');
    // Texts of several of the pieces a flushed file is handed over in, with bytes that tell every
    // position apart, so that a piece written twice or left out shows.
    const auto patterned = [](std::size_t size, char first) {
        std::string text(size, ' ');
        for (std::size_t i = 0; i < size; ++i) {
            // The letter moves on with each byte in a cycle of 7 and shifts by one more every 4099
            // bytes. Starting from 'a', byte 0 is 'a', byte 6 is 'g', byte 7 is 'a' again, and
            // byte 4099 is 'f' (1 + 4).
            text[i] = static_cast<char>(first + (i / 4099 + i % 7) % 26);
        }
        return text;
    };
    const std::string pieces = patterned(2 * 8 * 1024 * 1024 + 12345, 'a');
    // One byte more than 8 MiB, in capitals, so the seam between the two texts is visible and the
    // last piece is as small as it can be.
    const std::string morePieces = patterned(8 * 1024 * 1024 + 1, 'A');
    // An empty text is a successful write that adds nothing, and a stream closed without any write
    // still creates an empty file.
    const std::vector<Case> cases = {
        {{pieces}, pieces},
        {{pieces, morePieces}, pieces + morePieces},
        {{"FILE_TYPE = MULTI_PHYS_TABLE;\n\nEND.\n"}, "FILE_TYPE = MULTI_PHYS_TABLE;\n\nEND.\n"},
        {{"a", "", "b\n", "c"}, "ab\nc"},
        {{"10k\xCE\xA9 \xC2\xB1"
          "5%\n"},
         "10k\xCE\xA9 \xC2\xB1"
         "5%\n"},
        {{large}, large},
        {{}, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string target = dir.file("out.ptf");
        EXPECT_EQ(writeAndClose(target, c.texts), "write:" + std::string(c.texts.size(), '1') + " close:1");
        // A plain comparison inside EXPECT_TRUE keeps megabytes of text out of the failure
        // message.
        EXPECT_TRUE(readFile(target) == c.expected) << c.texts.size() << " texts";
        EXPECT_EQ(entriesOf(dir.path()), Names{"out.ptf"});
    }
}

TEST(LBFileOutputStream, NewFileInANonAsciiFolder)
{
    TempDir dir;
    makeFolder(dir.file("\xCE\xA9hm"));
    const std::string target = dir.file("\xCE\xA9hm/f\xC3\xBCr.ptf");
    EXPECT_EQ(writeAndClose(target, {"text"}), "write:1 close:1");
    EXPECT_EQ(readFile(target), "text");
    EXPECT_EQ(entriesOf(dir.file("\xCE\xA9hm")), Names{"f\xC3\xBCr.ptf"});
}

TEST(LBFileOutputStream, ExistingFileIsReplaced)
{
    TempDir dir;
    const std::string target = dir.file("parts.ptf");
    // The old text is longer on purpose: overwriting it without truncation would leave its tail
    // behind the new one.
    writeFile(target, "an old text that is longer than the new one\n");
    EXPECT_EQ(writeAndClose(target, {"new\n"}), "write:1 close:1");
    EXPECT_EQ(readFile(target), "new\n");
    EXPECT_EQ(entriesOf(dir.path()), Names{"parts.ptf"});
}

// The write already reports success while a reader still sees the old text; only close makes the
// new text visible.
TEST(LBFileOutputStream, TargetKeepsItsOldTextUntilClose)
{
    TempDir dir;
    const std::string target = dir.file("parts.ptf");
    writeFile(target, "old\n");
    LBFileOutputStream stream(target.c_str(), LBFileOutputStream::Replace);
    ASSERT_TRUE(stream.write("new\n", 1));
    EXPECT_EQ(readFile(target), "old\n");
    ASSERT_TRUE(stream.close());
    EXPECT_EQ(readFile(target), "new\n");
}

TEST(LBFileOutputStream, StreamDestroyedWithoutCloseChangesNothing)
{
    TempDir dir;
    writeFile(dir.file("existing.ptf"), "old\n");
    // The stream lives for one pass of the loop, so its destructor has run before the folder is
    // examined. It has to drop the unfinished text both where a target exists and where none does.
    for (const std::string name : {"existing.ptf", "new.ptf"}) {
        LBFileOutputStream stream(dir.file(name).c_str(), LBFileOutputStream::Replace);
        EXPECT_TRUE(stream.write("half of a file", 1)) << name;
    }
    EXPECT_EQ(readFile(dir.file("existing.ptf")), "old\n");
    EXPECT_EQ(entriesOf(dir.path()), Names{"existing.ptf"});
}

// The targets are a folder, the same folder with a trailing slash, a file in a missing folder and
// a file below a plain file. The first write already answers false, so a caller learns of the
// refusal before close.
TEST(LBFileOutputStream, RefusedTargetsCreateNothing)
{
    TempDir dir;
    makeFolder(dir.file("folder"));
    writeFile(dir.file("folder/inside.ptf"), "x");
    writeFile(dir.file("plain"), "x");
    for (const std::string& target :
         {dir.file("folder"), dir.file("folder/"), dir.file("missing/out.ptf"), dir.file("plain/out.ptf")}) {
        EXPECT_EQ(writeAndClose(target, {"text"}), "write:0 close:0") << target;
        // Both folders are listed for every target, as a stray temporary could lie beside the
        // folder or inside it.
        EXPECT_EQ(entriesOf(dir.path()), (Names{"folder", "plain"})) << target;
        EXPECT_EQ(entriesOf(dir.file("folder")), Names{"inside.ptf"}) << target;
    }
    EXPECT_EQ(readFile(dir.file("plain")), "x");
}

TEST(LBFileOutputStream, NoPathIsNoFile)
{
    // The cast gives both list elements the type const char*; a bare nullptr would leave the list
    // without a common type.
    for (const char* path : {static_cast<const char*>(nullptr), ""}) {
        LBFileOutputStream stream(path, LBFileOutputStream::Replace);
        EXPECT_FALSE(stream.write("text", 1));
        EXPECT_FALSE(stream.close());
    }
}

TEST(LBFileOutputStream, ReadOnlyFileIsNotReplaced)
{
    TempDir dir;
    const std::string target = dir.file("protected.ptf");
    writeFile(target, "old\n");
    makeReadOnly(target);
    const std::string result = runUnprivileged([&] { return writeAndClose(target, {"text"}); });
    EXPECT_EQ(result, "write:0 close:0");
    EXPECT_EQ(readFile(target), "old\n");
    EXPECT_EQ(entriesOf(dir.path()), Names{"protected.ptf"});
    makeWritable(target);
}

namespace {

// A folder's entry takes names of at most 255 bytes on POSIX and 255 UTF-16 units on Windows; the
// temporary's name, ".NAME.XXXXXX" or ".NAME.XXXXXXXX", keeps as much of the target's name as fits.
#if defined(_WIN32)
constexpr std::size_t keptOfTheName = 245;

// UTF-16 units of a character by its first byte; a continuation byte adds none.
std::size_t unitsOfByte(unsigned char byte) { return byte >= 0xF0 ? 2 : ((byte & 0xC0) == 0x80 ? 0 : 1); }
#else
constexpr std::size_t keptOfTheName = 247;

std::size_t unitsOfByte(unsigned char) { return 1; }
#endif
constexpr std::size_t longestName = 255;  // bytes of UTF-8: a name that both take

std::size_t unitsOf(const std::string& text)
{
    std::size_t units = 0;
    for (const char byte : text) {
        units += unitsOfByte(static_cast<unsigned char>(byte));
    }
    return units;
}

bool isValidUtf8(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || at + length > text.size()) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

// The longest start of name that ends where a character ends and keeps within the temporary's room.
std::string keptStartOf(const std::string& name)
{
    std::size_t end = 0;
    std::size_t units = 0;
    for (std::size_t at = 0; at < name.size();) {
        std::size_t next = at + 1;
        while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80) {
            ++next;
        }
        units += unitsOf(name.substr(at, next - at));
        if (units > keptOfTheName) {
            break;
        }
        end = next;
        at = next;
    }
    return name.substr(0, end);
}

}  // namespace

// A target's name too long to be kept whole in its temporary's is cut where a character ends, never
// inside one: the temporary's name is valid UTF-8, and keeps every whole character that fits.
TEST(LBFileOutputStream, TemporaryOfALongNameIsCutBetweenCharacters)
{
    for (const std::string character : {"\xCE\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        for (std::size_t into = 1; into <= unitsOf(character); ++into) {
#if defined(_WIN32)
            // Only a cut inside a surrogate pair: Wine, which runs these tests, keeps the names on a
            // file system whose names take 255 bytes of UTF-8, too few for a temporary that keeps a
            // character of several bytes beside 244 others.
            if (character.size() != 4 || into != 1) {
                continue;
            }
#endif
            // The character starts into units before the cut: the cut falls inside it, or just after it.
            const std::string head(keptOfTheName - into, 'n');
            std::string name = head + character;
            name += std::string(longestName - name.size(), 't');  // 255 bytes
            SCOPED_TRACE(std::to_string(character.size()) + "-byte character, " + std::to_string(into) +
                         " units before the cut");
            TempDir dir;
            LBFileOutputStream stream(dir.file(name).c_str(), LBFileOutputStream::Replace);
            ASSERT_TRUE(stream.write("text", 1));

            const Names entries = entriesOf(dir.path());
            ASSERT_EQ(entries.size(), 1u);
            const std::string kept = "." + keptStartOf(name) + ".";
            EXPECT_TRUE(isValidUtf8(entries[0])) << entries[0];
            EXPECT_EQ(entries[0].substr(0, kept.size()), kept);
            EXPECT_LE(entries[0].size(), longestName);

            ASSERT_TRUE(stream.close());
            EXPECT_EQ(entriesOf(dir.path()), Names{name});
            EXPECT_EQ(readFile(dir.file(name)), "text");
        }
    }
}

#if defined(_WIN32)

TEST(LBFileOutputStream, DeviceIsWrittenInPlace)
{
    EXPECT_EQ(writeAndClose("NUL", {"swallowed", "too"}), "write:11 close:1");
}

#else

namespace {

// The mask drops the file type but keeps the set-user-ID, set-group-ID and sticky bits. stat
// follows links, so for a link this answers for the file it points to.
mode_t permissionsOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// lstat does not follow links, so a link that was replaced by a regular file shows here.
mode_t kindOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & S_IFMT;
}

// readlink adds no terminating null, so the string is built from the returned length. The text for
// a failure cannot match any link these tests make.
std::string linkText(const std::string& path)
{
    char buffer[4096];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    return length < 0 ? std::string("<no link>") : std::string(buffer, static_cast<std::size_t>(length));
}

// mkdir is subject to the umask and chmod is not, so the mode ends up exactly as given.
void makeFolder(const std::string& path, mode_t mode)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void makeFile(const std::string& path, const std::string& content, mode_t mode)
{
    // The content goes in before the mode, so a mode without write permission would not block the
    // helper itself.
    writeFile(path, content);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// Sets the umask for a block and restores the previous one, also when an ASSERT returns early. The
// umask belongs to the whole process, so without this it would reach later tests.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : previous(::umask(mask)) {}
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;
    ~UmaskScope() { ::umask(previous); }

private:
    mode_t previous;
};

}  // namespace

TEST(LBFileOutputStream, NewFileGetsTheUsualPermissionsOfTheUmask)
{
    // The expected mode is 0666 without the bits of the umask: 0666 with 027 gives 0640. A file
    // left at 0600, as mkstemp makes it, would pass only the 077 row.
    const std::vector<std::pair<mode_t, mode_t>> cases = {{022, 0644}, {027, 0640}, {077, 0600}, {0, 0666}};
    for (const auto& [mask, expected] : cases) {
        TempDir dir;
        UmaskScope scope(mask);
        ASSERT_EQ(writeAndClose(dir.file("new.ptf"), {"x"}), "write:1 close:1");
        EXPECT_EQ(permissionsOf(dir.file("new.ptf")), expected) << std::oct << "umask " << mask;
    }
}

TEST(LBFileOutputStream, ReplacedFileKeepsItsPermissionBits)
{
    // The modes include some that a newly created file would not get, such as 0755 and 0604, so
    // the bits must be taken from the old file.
    for (const mode_t mode : {0640, 0600, 0755, 0604, 0666}) {
        TempDir dir;
        const std::string target = dir.file("parts.ptf");
        makeFile(target, "an old text that is longer than the new one\n", mode);
        EXPECT_EQ(writeAndClose(target, {"new\n"}), "write:1 close:1");
        EXPECT_EQ(readFile(target), "new\n");
        EXPECT_EQ(permissionsOf(target), mode) << std::oct << mode;
        EXPECT_EQ(entriesOf(dir.path()), Names{"parts.ptf"});
    }
}

TEST(LBFileOutputStream, WriteFailingMidwayKeepsTheOldFile)
{
    TempDir dir;
    const std::string target = dir.file("parts.ptf");
    const std::string old = "the complete old file\n";
    makeFile(target, old, 0644);
    const std::string small = "fits below the limit\n";
    const std::string huge(1024 * 1024, 'x');
    // The size limit is set in a child because it applies to a whole process and would hinder the
    // tests that follow. The child's answers come back as one string.
    const std::string answers =
        runInChild([] { return limitFileSize(64 * 1024); },
                   [&] {
                       LBFileOutputStream stream(target.c_str(), LBFileOutputStream::Replace);
                       const bool first = stream.write(small.c_str(), 1);
                       const bool second = stream.write(huge.c_str(), 1);
                       // A single byte after the failure must be refused too: accepting it would
                       // let close put a file with a gap in place.
                       const bool third = stream.write("x", 1);
                       const bool closed = stream.close();
                       return std::string("first:") + (first ? "1" : "0") + " second:" + (second ? "1" : "0") +
                              " third:" + (third ? "1" : "0") + " close:" + (closed ? "1" : "0");
                   });
    EXPECT_EQ(answers, "first:1 second:0 third:0 close:0") << "only the first write may succeed";
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(entriesOf(dir.path()), Names{"parts.ptf"});
}

// A file that is not a regular one (a device, a FIFO) is written in place (FifoIsWrittenInPlace), so
// a write that it refuses, as a full device refuses one, is the stream's failure: that write and the
// close give false with the system's cause, and no temporary is left beside the file, which stays
// what it was. A FIFO whose reader has gone refuses every write, in the test's own folder.
TEST(LBFileOutputStream, WriteInPlaceThatTheFileRefusesFails)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string answers = runInChild(
        [] {
            // The write meets no reader: EPIPE, rather than the signal that ends the process.
            std::signal(SIGPIPE, SIG_IGN);
            return true;
        },
        [&] {
            // The reading end lets the stream's open, at its first write, go through without waiting;
            // it goes after that write.
            const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            if (reader < 0) {
                return std::string("no reading end");
            }
            LBFileOutputStream stream(fifo.c_str(), LBFileOutputStream::Replace);
            const bool first = stream.write("read", 1);
            ::close(reader);
            LBFileFailure::clear();
            const bool second = stream.write("no reader", 1);
            const int cause = LBFileFailure::getLastSystemError();
            const bool closed = stream.close();
            return std::string("write:") + (first ? "1" : "0") + (second ? "1" : "0") +
                   " close:" + (closed ? "1" : "0") + (cause == EPIPE ? " EPIPE" : " another cause");
        });
    EXPECT_EQ(answers, "write:10 close:0 EPIPE");
    EXPECT_EQ(kindOf(fifo), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(entriesOf(dir.path()), Names{"pipe"});
}

TEST(LBFileOutputStream, FifoIsWrittenInPlace)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reading end is open before the stream opens the FIFO, so that its open does not wait,
    // and without waiting itself: what the stream wrote is in the pipe once it has closed, and a
    // stream that never opened the FIFO leaves nothing to read.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The 17 bytes fit into the pipe's buffer, so the writes finish although nothing is read until
    // the stream has closed.
    const std::string results = writeAndClose(fifo, {"through ", "the pipe\n"});
    std::string received;
    char buffer[256];
    // With the writer gone, read hands out what is buffered and then returns 0, which ends the
    // loop. An error ends it as well.
    for (ssize_t got = 0; (got = ::read(reader, buffer, sizeof buffer)) > 0;) {
        received.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(reader);
    EXPECT_EQ(results, "write:11 close:1");
    EXPECT_EQ(received, "through the pipe\n");
    EXPECT_EQ(kindOf(fifo), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(entriesOf(dir.path()), Names{"pipe"});
}

TEST(LBFileOutputStream, SymbolicLinkIsFollowedAndStaysALink)
{
    struct Case {
        std::string description;
        std::vector<std::pair<std::string, std::string>> links;  // link, its text; the first is the target
        std::string pointedFile;                                 // relative to the folder
    };
    TempDir scratch;
    const std::vector<Case> cases = {
        {"to an existing file", {{"link", "real.ptf"}}, "real.ptf"},
        {"relative to the link's folder", {{"sub/link", "../real.ptf"}}, "real.ptf"},
        {"through a chain of links", {{"link", "sub/second"}, {"sub/second", "../real.ptf"}}, "real.ptf"},
        {"through a link to its folder", {{"link", "sub/folder/real.ptf"}, {"sub/folder", ".."}}, "real.ptf"},
        {"by an absolute path", {{"link", scratch.file("real.ptf")}}, "real.ptf"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        makeFolder(dir.file("sub"), 0755);
        makeFile(dir.file("real.ptf"), "old\n", 0640);
        makeFile(scratch.file("real.ptf"), "old\n", 0640);
        for (const auto& [link, text] : c.links) {
            ASSERT_EQ(::symlink(text.c_str(), dir.file(link).c_str()), 0) << link;
        }
        const std::string link = dir.file(c.links.front().first);
        const std::string pointed = c.links.front().second[0] == '/' ? c.links.front().second : dir.file(c.pointedFile);
        EXPECT_EQ(writeAndClose(link, {"new\n"}), "write:1 close:1") << c.description;
        EXPECT_EQ(readFile(pointed), "new\n") << c.description;
        for (const auto& [name, text] : c.links) {
            EXPECT_EQ(kindOf(dir.file(name)), static_cast<mode_t>(S_IFLNK)) << c.description << ": " << name;
            EXPECT_EQ(linkText(dir.file(name)), text) << c.description;
        }
        EXPECT_EQ(permissionsOf(pointed), 0640u) << c.description;
        Names expected{"real.ptf", "sub"};
        Names expectedInSub;
        for (const auto& entry : c.links) {
            if (entry.first.rfind("sub/", 0) == 0) {
                expectedInSub.push_back(entry.first.substr(4));
            }
        }
        if (c.links.front().first == "link") {
            expected.push_back("link");
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(entriesOf(dir.path()), expected) << c.description;
        EXPECT_EQ(entriesOf(dir.file("sub")), expectedInSub) << c.description;
    }
    EXPECT_EQ(entriesOf(scratch.path()), Names{"real.ptf"});
}

// A link that leads to nothing is no way to a new file: what it names could be anywhere. Nothing is
// created, every link stays as it was, and the reason is recorded.
TEST(LBFileOutputStream, LinkToNothingIsRefusedAndNothingIsCreated)
{
    struct Case {
        std::string description;
        std::vector<std::pair<std::string, std::string>> links;  // link, its text
        std::string target;                                      // relative to the folder
        LBFileFailure::Reason reason;
    };
    const std::vector<Case> cases = {
        {"to a missing file", {{"link", "missing.ptf"}}, "link", LBFileFailure::DanglingLink},
        {"to a missing file in another folder",
         {{"sub/link", "../missing.ptf"}},
         "sub/link",
         LBFileFailure::DanglingLink},
        {"to a file in a missing folder", {{"link", "nowhere/missing.ptf"}}, "link", LBFileFailure::DanglingLink},
        {"through a chain of links",
         {{"link", "sub/second"}, {"sub/second", "../missing.ptf"}},
         "link",
         LBFileFailure::DanglingLink},
        {"a folder link to nothing on the way", {{"folder", "nowhere"}}, "folder/new.ptf", LBFileFailure::DanglingLink},
        {"an empty text", {}, "", LBFileFailure::NotFound},
        {"to itself", {{"link", "link"}}, "link", LBFileFailure::TooManyLinks},
        {"in a loop of two", {{"link", "sub/second"}, {"sub/second", "../link"}}, "link", LBFileFailure::TooManyLinks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        TempDir dir;
        makeFolder(dir.file("sub"), 0755);
        for (const auto& [link, text] : c.links) {
            ASSERT_EQ(::symlink(text.c_str(), dir.file(link).c_str()), 0) << link;
        }
        const Names before = entriesOf(dir.path());
        const Names beforeInSub = entriesOf(dir.file("sub"));
        LBFileFailure::clear();

        EXPECT_EQ(writeAndClose(c.target.empty() ? std::string() : dir.file(c.target), {"new\n"}), "write:0 close:0");

        EXPECT_EQ(LBFileFailure::getLast(), c.reason) << LBFileFailure::describe(LBFileFailure::getLast());
        EXPECT_EQ(entriesOf(dir.path()), before);
        EXPECT_EQ(entriesOf(dir.file("sub")), beforeInSub);
        for (const auto& [name, text] : c.links) {
            EXPECT_EQ(linkText(dir.file(name)), text) << name;
        }
    }
}

namespace {

constexpr uid_t otherUser = 65534;  // "nobody", as in runUnprivileged

// A link that the user owner owns; only root can give one away.
void plantLink(const std::string& text, const std::string& path, uid_t owner)
{
    ASSERT_EQ(::symlink(text.c_str(), path.c_str()), 0) << path;
    ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0) << path;
}

void makeOwnedFolder(const std::string& path, mode_t mode, uid_t owner)
{
    makeFolder(path, mode);
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0) << path;
}

}  // namespace

// A link that another user owns in a folder that anyone may write into and only an entry's owner
// may delete from (the sticky bit) is followed only when that user owns the folder too, wherever it
// stands on the path: otherwise that user could lead the writes to any file. A link of the writer's
// own is followed, and so is any link in a folder without both marks. The file behind a refused
// link stays as it was, and nothing is made anywhere.
TEST(LBFileOutputStream, LinkOfAnotherUserInASharedFolderIsNotFollowed)
{
    if (!dropsPrivileges()) {
        GTEST_SKIP() << "a link of another user can only be made as root";
    }
    const uid_t self = ::geteuid();
    struct Case {
        const char* description;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        const char* target;  // below the folder "shared", whose link "link" leads to "elsewhere"
        bool followed;
    };
    const std::vector<Case> cases = {
        {"another user's link in a shared folder", 01777, self, otherUser, "link/file.ptf", false},
        {"the same link as the last name", 01777, self, otherUser, "file-link", false},
        {"a new file through it", 01777, self, otherUser, "link/new.ptf", false},
        {"a link of the writer's own", 01777, self, self, "link/file.ptf", true},
        {"a link of the folder's owner", 01777, otherUser, otherUser, "link/file.ptf", true},
        {"a folder without the sticky bit", 0777, self, otherUser, "link/file.ptf", true},
        {"a sticky folder that not anyone may write into", 01775, self, otherUser, "link/file.ptf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        TempDir dir;
        makeFolder(dir.file("elsewhere"), 0755);
        makeFile(dir.file("elsewhere/file.ptf"), "old\n", 0644);
        makeOwnedFolder(dir.file("shared"), c.folderMode, c.folderOwner);
        plantLink(dir.file("elsewhere"), dir.file("shared/link"), c.linkOwner);
        plantLink(dir.file("elsewhere/file.ptf"), dir.file("shared/file-link"), c.linkOwner);
        const std::string target = dir.file(std::string("shared/") + c.target);
        const bool toTheFile = std::string(c.target) != "link/new.ptf";
        LBFileFailure::clear();

        const std::string results = writeAndClose(target, {"new\n"});

        if (c.followed) {
            EXPECT_EQ(results, "write:1 close:1");
            EXPECT_EQ(readFile(dir.file("elsewhere/file.ptf")), toTheFile ? "new\n" : "old\n");
        } else {
            EXPECT_EQ(results, "write:0 close:0");
            EXPECT_EQ(LBFileFailure::getLast(), LBFileFailure::ForeignLink);
            EXPECT_EQ(readFile(dir.file("elsewhere/file.ptf")), "old\n");
            EXPECT_EQ(entriesOf(dir.file("elsewhere")), Names{"file.ptf"});
        }
        EXPECT_EQ(entriesOf(dir.file("shared")), (Names{"file-link", "link"}));
        EXPECT_EQ(kindOf(dir.file("shared/link")), static_cast<mode_t>(S_IFLNK));
    }
}

// The writer's own link that leads through another user's planted link is refused as well.
TEST(LBFileOutputStream, OwnLinkThatLeadsThroughAPlantedLinkIsRefused)
{
    if (!dropsPrivileges()) {
        GTEST_SKIP() << "a link of another user can only be made as root";
    }
    TempDir dir;
    makeFolder(dir.file("elsewhere"), 0755);
    makeFile(dir.file("elsewhere/file.ptf"), "old\n", 0644);
    makeFolder(dir.file("shared"), 01777);
    plantLink("../elsewhere/file.ptf", dir.file("shared/planted"), otherUser);
    ASSERT_EQ(::symlink("shared/planted", dir.file("mine").c_str()), 0);
    LBFileFailure::clear();

    EXPECT_EQ(writeAndClose(dir.file("mine"), {"new\n"}), "write:0 close:0");

    EXPECT_EQ(LBFileFailure::getLast(), LBFileFailure::ForeignLink);
    EXPECT_EQ(readFile(dir.file("elsewhere/file.ptf")), "old\n");
    EXPECT_EQ(entriesOf(dir.file("elsewhere")), Names{"file.ptf"});
}

TEST(LBFileOutputStream, FolderWithoutWritePermissionRefusesNewAndExistingFiles)
{
    TempDir dir;
    // The folder is open while the file is made and locked afterwards; an ordinary user could not
    // create the file in the other order.
    makeFolder(dir.file("locked"), 0777);
    // The file itself is writable by everyone, so only the folder can be the reason for the
    // refusal, and writing the file in place instead would show as changed text.
    makeFile(dir.file("locked/existing.ptf"), "old\n", 0666);
    ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0555), 0);
    const std::string newFile = dir.file("locked/new.ptf");
    const std::string existing = dir.file("locked/existing.ptf");
    const std::string result =
        runUnprivileged([&] { return writeAndClose(newFile, {"text"}) + " | " + writeAndClose(existing, {"text"}); });
    EXPECT_EQ(result, "write:0 close:0 | write:0 close:0");
    EXPECT_EQ(readFile(existing), "old\n");
    EXPECT_EQ(entriesOf(dir.file("locked")), Names{"existing.ptf"});
}

TEST(LBFileOutputStream, ReplacementKeepsTheOwnerWhenWrittenByRoot)
{
    if (!dropsPrivileges()) {
        GTEST_SKIP() << "handing a file to another owner needs root";
    }
    TempDir dir;
    const std::string target = dir.file("users.ptf");
    makeFile(target, "old\n", 0640);
    // A file newly created by root belongs to root, so after the replacement these ids are there
    // only if the stream hands the new file over.
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    ASSERT_EQ(writeAndClose(target, {"new\n"}), "write:1 close:1");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(target), "new\n");
}

TEST(LBFileOutputStream, LongestFileNameStillGetsATemporaryBesideIt)
{
    TempDir dir;
    // The longest name a folder takes (255 bytes); the temporary beside it needs a shorter one.
    const std::string name = std::string(246, 'n') + "\xCE\xA9" + std::string(7, 'n');
    ASSERT_EQ(writeAndClose(dir.file(name), {"text"}), "write:1 close:1");
    EXPECT_EQ(readFile(dir.file(name)), "text");
    EXPECT_EQ(entriesOf(dir.path()), Names{name});
}

TEST(LBFileOutputStream, KilledWriterLeavesTheOldOrTheNewFileWhole)
{
    TempDir dir;
    const std::string target = dir.file("parts.ptf");
    // The old file is 256 KiB and the new one 512 KiB, each with an end line of 5 bytes, so
    // neither can pass for the other and a partial text matches neither.
    const std::string old = std::string(256 * 1024, 'o') + "END.\n";
    const std::string chunk(8 * 1024, 'n');
    constexpr int chunks = 64;
    const std::string complete = [&] {
        std::string text;
        for (int i = 0; i < chunks; ++i) {
            text += chunk;
        }
        return text + "END.\n";
    }();
    // The fixed seed repeats the same delays in every run; where they catch the child still
    // depends on scheduling.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delay(0, 4000);
    for (int round = 0; round < 40; ++round) {
        writeFile(target, old);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, so it neither runs the remaining tests nor destroys its
        // copy of dir, which would take the parent's folder away.
        if (child == 0) {
            LBFileOutputStream stream(target.c_str(), LBFileOutputStream::Replace);
            for (int i = 0; i < chunks; ++i) {
                stream.write(chunk.c_str(), 1);
            }
            stream.write("END.\n", 1);
            ::_exit(stream.close() ? 0 : 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int state = 0;
        // Only after the child is reaped can it no longer rename anything, so the file is read
        // after this. Its state is not checked, because it may have finished before the signal
        // came.
        ASSERT_EQ(::waitpid(child, &state, 0), child);
        const std::string now = readFile(target);
        // SIGKILL leaves no chance to clean up, so a temporary may remain and the folder is not
        // listed here; only the target must be whole. The message gives the size instead of the
        // text.
        ASSERT_TRUE(now == old || now == complete) << "round " << round << ": " << now.size() << " bytes";
    }
}

#endif
