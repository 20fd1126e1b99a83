/*
 * Follows LDPtfWriter from init to writePtfFile and checks which files appear, what they hold and
 * what the status reports. An init with a path adds that file as a target and makes every part go
 * into every target; without such a call, init asks each logical part for its path, and a part is
 * written into the target that its file name matches. writePtfFile then builds and writes one
 * target after the other and ends at the first that fails. The lines it builds pile up in the
 * writer over several calls. Cases about missing rights run their work in an unprivileged child
 * process and hand the outcome back as text.
 */
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Golden.h"
#include "LDUtil.h"
#include "PtfTestParts.h"
#include "TempDir.h"
#include "Unprivileged.h"

namespace fs = std::filesystem;

namespace {

// These are the first and last entries in the writer's list of lines for every target, each with
// its own line break.
const std::string kHeader = "FILE_TYPE = MULTI_PHYS_TABLE;\n";
const std::string kEnd = "END.\n";

// Collects what went wrong in work that runs in a child process, where gtest's own checks
// would not reach the parent.
class Checks {
public:
    // Takes the helpers' results and keeps their message, which a plain bool would lose.
    void that(const ::testing::AssertionResult& result, const std::string& what)
    {
        if (!result) {
            failures += what + ": " + result.message() + "\n";
        }
    }
    void that(bool holds, const std::string& what)
    {
        if (!holds) {
            // A failed check is noted and the work goes on, so the outcome can name several
            // failures at once.
            failures += what + "\n";
        }
    }
    // The parent compares this text with "ok", so a failure shows up there with its description.
    std::string outcome() const { return failures.empty() ? "ok" : failures; }

private:
    std::string failures;
};

// A small part whose block is known: DRV, written into file.
LDPtfLogPart* drvPart(const std::string& name, const std::string& file)
{
    PartLayout layout = drv();
    layout.name = name;
    // Decides the target when the parts are asked for their paths. With a path given to init it
    // has no effect, so some tests pass an empty or unrelated name.
    layout.fileName = file;
    return makePart(layout);
}

// DRV's block under another part name.
std::string drvBlockNamed(const std::string& name)
{
    std::string block = goldenBlock("ptf_drv.ptf");
    // Cuts the 10 characters of "PART 'DRV'" off the golden block and puts the new PART text in
    // front, so "A" gives "PART 'A'" followed by DRV's unchanged remainder. This holds as long as
    // the golden block begins with exactly that text.
    return "PART '" + name + "'" + block.substr(std::string("PART 'DRV'").size());
}

// Works on its own copy of the path: "a/b.ptf" comes back as "a\b.ptf". Given to init, it shows
// whether the separators are turned back into slashes.
std::string backslashed(std::string path)
{
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

void makeFolder(const std::string& path, fs::perms perms)
{
    fs::create_directories(path);
    // Replaces the rights of the last folder whatever the umask gave it; parent folders created on
    // the way keep theirs.
    fs::permissions(path, perms);
}

// Reading and entering are allowed to everyone and writing to no one, so files inside can be
// reached but none can be added, replaced or removed.
const fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

#if defined(_WIN32)
constexpr bool kFolderRightsHold = false;
#else
constexpr bool kFolderRightsHold = true;
#endif
const char* const kNoFolderRights = "a folder's read-only attribute does not stop writing into it on Windows";

class PtfTargets : public PtfWriterTest {};

TEST_F(PtfTargets, FileWithoutBlocksHoldsTheFrameOnly)
{
    struct Case {
        const char* name;
        std::function<LBListOb*()> logParts;
        std::function<LBListOb*()> defaultPartNames;
    };
    const auto nameList = [] {
        auto* names = new LBListOb(true, false, false);
        names->add(new LBString("ABC"));
        return names;
    };
    const auto emptyList = [] { return new LBListOb(true, false, false); };
    const auto none = []() -> LBListOb* { return nullptr; };
    const std::vector<Case> cases = {
        {"no lists", none, none},
        {"empty logical parts beside default names", emptyList, nameList},
        {"empty default names", none, emptyList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LBListOb> parts(c.logParts());
        std::unique_ptr<LBListOb> names(c.defaultPartNames());
        TempDir dir;
        LDPtfWriter writer(parts.get(), names.get());
        // The list of lines exists, empty, before init has been called.
        EXPECT_EQ(writer.getPtfStrList()->getSize(), 0);
        LBStatus status;
        LBString path(dir.file("frame.ptf").c_str());
        ASSERT_TRUE(writer.init(&path, false, &status));
        writer.writePtfFile(&status);
        EXPECT_TRUE(statusIsClean(status));
        const std::string text = readFile(path.getChar());
        EXPECT_EQ(text.size(), 37u);
        EXPECT_TRUE(matchesGolden("ptf_no_blocks.ptf", text));
        EXPECT_EQ(linesOf(writer), (std::vector<std::string>{kHeader, kEnd}));
    }
}

TEST_F(PtfTargets, InitCreatesTheMissingDirectoryTreeAndNormalisesThePathInPlace)
{
    TempDir dir;
    LDPtfWriter writer(nullptr, nullptr);
    LBStatus status;
    // Neither a nor the folders below it exist yet, and the backslashes make the path one that
    // init has to rewrite.
    LBString path(backslashed(dir.file("a/b/c/parts.ptf")).c_str());

    EXPECT_TRUE(writer.init(&path, false, &status));
    EXPECT_TRUE(statusIsClean(status));
    EXPECT_STREQ(path.getChar(), dir.file("a/b/c/parts.ptf").c_str());
    EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
    // init prepares the folders but leaves the file itself to writePtfFile.
    EXPECT_FALSE(fileExists(path.getChar()));

    // The stored target is the normalised path, not the caller's string.
    path = "elsewhere.ptf";
    writer.writePtfFile(&status);
    EXPECT_TRUE(statusIsClean(status));
    EXPECT_TRUE(matchesGolden("ptf_no_blocks.ptf", readFile(dir.file("a/b/c/parts.ptf"))));
    EXPECT_FALSE(fileExists("elsewhere.ptf"));
}

// After init has been given a path, passing or not, every logical part goes into every target,
// also into the targets that a later init without a path adds.
TEST_F(PtfTargets, ExistingFileIsTakenOnlyWithOverwriteAndEitherWayAllPartsGoToEveryFile)
{
    struct Case {
        bool overwrite;
        bool accepted;
    };
    // The file exists in both cases, so the overwrite flag alone decides.
    const std::vector<Case> cases = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overwrite ? "overwrite" : "no overwrite");
        TempDir dir;
        const std::string existing = dir.file("old/parts.ptf");
        fs::create_directories(dir.file("old"));
        writeFile(existing, "old text\n");
        // The parts name different files. If those names counted, a.ptf and b.ptf would hold one
        // block each and not both.
        std::unique_ptr<LBListOb> parts(
            newPartList({drvPart("A", dir.file("a.ptf")), drvPart("B", dir.file("b.ptf"))}));
        LDPtfWriter writer(parts.get(), nullptr);

        LBStatus status;
        LBString path(backslashed(existing).c_str());
        EXPECT_EQ(writer.init(&path, c.overwrite, &status), c.accepted);
        EXPECT_STREQ(path.getChar(), existing.c_str());
        if (c.accepted) {
            EXPECT_TRUE(statusIsClean(status));
        } else {
            // The message carries the path with slashes, not the backslashed text that was passed
            // in.
            EXPECT_TRUE(statusFailedWith(status, "138", existing));
        }

        // A new status, because the first one may already hold the refusal.
        LBStatus more;
        EXPECT_TRUE(writer.init(nullptr, false, &more));
        writer.writePtfFile(&more);
        EXPECT_TRUE(statusIsClean(more));
        const std::string both = fileWithBlocks({drvBlockNamed("A"), drvBlockNamed("B")});
        EXPECT_EQ(readFile(dir.file("a.ptf")), both);
        EXPECT_EQ(readFile(dir.file("b.ptf")), both);
        // A refused path does not become a target, so its old text survives the writing that
        // follows.
        EXPECT_EQ(readFile(existing), c.accepted ? both : "old text\n");
    }
}

TEST_F(PtfTargets, UnwritablePlacesFailWithTheirDirectoryOrPath)
{
    struct Case {
        const char* name;
        std::string relative;  // the path given, below the temporary folder
        bool overwrite;
        const char* code;
        std::string reported;  // below the temporary folder
        bool needsFolderRights;
    };
    // The cases that need folder rights come last: where there are none, the test stops there.
    const std::vector<Case> cases = {
        {"file not writable", "rw/locked.ptf", true, "104", "rw/locked.ptf", false},
        {"file not writable, no overwrite", "rw/locked.ptf", false, "138", "rw/locked.ptf", false},
        {"directory not writable", "ro/parts.ptf", true, "104", "ro", true},
        {"directory cannot be created", "ro/new/deeper/parts.ptf", true, "104", "ro/new/deeper", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsFolderRights && !kFolderRightsHold) {
            GTEST_SKIP() << kNoFolderRights;
        }
        TempDir dir;
        makeFolder(dir.file("ro"), kReadOnlyFolder);
        // This folder is open to everyone, so that nothing but the rights of the file inside
        // stands in the way.
        makeFolder(dir.file("rw"), fs::perms::all);
        writeFile(dir.file("rw/locked.ptf"), "old\n");
        fs::permissions(dir.file("rw/locked.ptf"),
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

        // On POSIX, root is not held back by these rights, so init has to run as an ordinary user
        // for the refusals to happen.
        const std::string outcome = runUnprivileged([&] {
            Checks checks;
            LDPtfWriter writer(nullptr, nullptr);
            LBStatus status;
            LBString path(backslashed(dir.file(c.relative)).c_str());
            checks.that(!writer.init(&path, c.overwrite, &status), "init passed");
            checks.that(statusFailedWith(status, c.code, dir.file(c.reported)), "status");
            // The caller's string is rewritten even when init fails.
            checks.that(path.getChar() == dir.file(c.relative), "path not normalised");
            // No target was added.
            writer.writePtfFile(&status);
            // With no target, writing generates no lines at all.
            checks.that(writer.getPtfStrList()->getSize() == 0, "a target was written");
            return checks.outcome();
        });
        EXPECT_EQ(outcome, "ok");
        // The failed attempt must not leave part of the folder tree behind.
        EXPECT_FALSE(fs::exists(dir.file("ro/new")));
        EXPECT_EQ(readFile(dir.file("rw/locked.ptf")), "old\n");
    }
}

// Restores the working directory of the test process.
class WorkingDirectory {
public:
    // The old directory is stored before the body changes it; the other way round the destructor
    // would go back to the new one.
    explicit WorkingDirectory(const std::string& path) : previous(fs::current_path()) { fs::current_path(path); }
    // Runs on every way out of the scope, so a test that ends early does not leave later tests in
    // the wrong directory.
    ~WorkingDirectory() { fs::current_path(previous); }
    // A copy would change the directory a second time when it is destroyed.
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    fs::path previous;
};

TEST_F(PtfTargets, BareFileNameLiesInTheCurrentDirectoryAndRootFileInTheRoot)
{
    TempDir dir;
    makeFolder(dir.file("ro"), kReadOnlyFolder);
    {
        // The inner scope puts the old directory back before the file is read through its full
        // path.
        WorkingDirectory here(dir.path());
        LDPtfWriter writer(nullptr, nullptr);
        LBStatus status;
        LBString path("bare.ptf");
        EXPECT_TRUE(writer.init(&path, false, &status));
        writer.writePtfFile(&status);
        EXPECT_TRUE(statusIsClean(status));
    }
    EXPECT_TRUE(matchesGolden("ptf_no_blocks.ptf", readFile(dir.file("bare.ptf"))));

    struct Case {
        const char* name;
        const char* path;
        const char* reported;
    };
    // A bare name has no directory part, so the current directory is reported as "."; for a file
    // in the root it is "/".
    const std::vector<Case> cases = {
        {"bare name in a read-only working directory", "bare.ptf", "."},
        {"file in the root directory", "/scrivix-ptf-test-unwritable.ptf", "/"},
    };
    // Placed after the first half, so the bare name is still checked where folder rights do not
    // hold.
    if (!kFolderRightsHold) {
        GTEST_SKIP() << kNoFolderRights;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string outcome = runUnprivileged([&] {
            // Changed inside the child's work, so it applies to the process in which init runs.
            WorkingDirectory here(dir.file("ro"));
            LDPtfWriter writer(nullptr, nullptr);
            LBStatus status;
            LBString path(c.path);
            Checks checks;
            checks.that(!writer.init(&path, false, &status), "init passed");
            checks.that(statusFailedWith(status, "104", c.reported), "status");
            return checks.outcome();
        });
        EXPECT_EQ(outcome, "ok");
    }
}

TEST_F(PtfTargets, PerNameModeAsksEachPartForItsPathUpToTheFirstNull)
{
    TempDir dir;
    // The arguments are the part's name, its file name and the path it answers with when asked. A
    // answers with backslashes, to show that returned paths are normalised too.
    auto* a = new ScriptedPart("A", dir.file("One.ptf").c_str(), backslashed(dir.file("One.ptf")).c_str());
    auto* b = new ScriptedPart("B", dir.file("Two.ptf").c_str(), dir.file("Two.ptf").c_str());
    // C's file name differs from A's target in letter case only; C gives no path and ends the walk.
    auto* c = new ScriptedPart("C", dir.file("one.PTF").c_str(), nullptr);
    // D's file name matches B's target apart from letter case. Its own path, Three.ptf, must never
    // be asked for, since C ends the walk before it.
    auto* d = new ScriptedPart("D", dir.file("TWO.ptf").c_str(), dir.file("Three.ptf").c_str());
    std::unique_ptr<LBListOb> parts(newPartList({a, b, c, d}));
    for (ScriptedPart* part : {a, b, c, d}) {
        fillPart(*part, drv());
    }
    c->getPartRowTable()->setCell(3, 2, "QFP", 3);  // C's block differs from the others'

    LDPtfWriter writer(parts.get(), nullptr);
    LBStatus status;
    EXPECT_TRUE(writer.init(nullptr, false, &status));
    EXPECT_TRUE(statusIsClean(status));

    EXPECT_EQ(a->calls, 1);
    // The first part has no predecessor and is handed null.
    EXPECT_EQ(a->previousSeen, nullptr);
    EXPECT_EQ(a->separatorSeen, '/');
    EXPECT_STREQ(a->returned()->getChar(), dir.file("One.ptf").c_str());  // normalised in place
    EXPECT_EQ(b->calls, 1);
    // Compares pointers: each part is handed the very string object that the part before it
    // returned, not a copy with the same text.
    EXPECT_EQ(b->previousSeen, a->returned());
    EXPECT_EQ(c->calls, 1);
    EXPECT_EQ(c->previousSeen, b->returned());
    // D was not asked for a path, yet its block is still written below, because its file name
    // matches a target.
    EXPECT_EQ(d->calls, 0);

    writer.writePtfFile(&status);
    EXPECT_TRUE(statusIsClean(status));
    std::string blockC = drvBlockNamed("C");
    // 'SOIC' takes 6 characters with its quotes and 'QFP' takes 5, so a blank is added to keep the
    // column as wide as before.
    blockC.replace(blockC.find("'SOIC'"), 6, "'QFP' ");
    // A matches One.ptf exactly and C through one.PTF without regard to case; likewise B and D
    // share Two.ptf.
    const std::string one = fileWithBlocks({drvBlockNamed("A"), blockC});
    const std::string two = fileWithBlocks({drvBlockNamed("B"), drvBlockNamed("D")});
    EXPECT_EQ(readFile(dir.file("One.ptf")), one);
    EXPECT_EQ(readFile(dir.file("Two.ptf")), two);
    EXPECT_FALSE(fileExists(dir.file("Three.ptf")));
#if !defined(_WIN32)
    // Windows names files without regard to case, so there one.PTF is One.ptf.
    EXPECT_FALSE(fileExists(dir.file("one.PTF")));
#endif

    // The lines of both targets, the first target's first.
    const std::vector<std::string> expectedLines = {
        kHeader, drvBlockNamed("A"), blockC, kEnd, kHeader, drvBlockNamed("B"), drvBlockNamed("D"), kEnd};
    EXPECT_EQ(linesOf(writer), expectedLines);
}

TEST_F(PtfTargets, PerNameModeStopsAtTheFirstFailingPathAndKeepsTheTargetsBefore)
{
    TempDir dir;
    // The file exists and init is called without overwrite, so B's path is bound to fail.
    writeFile(dir.file("taken.ptf"), "taken\n");
    auto* a = new ScriptedPart("A", dir.file("a.ptf").c_str(), dir.file("a.ptf").c_str());
    auto* b = new ScriptedPart("B", dir.file("taken.ptf").c_str(), backslashed(dir.file("taken.ptf")).c_str());
    auto* c = new ScriptedPart("C", dir.file("c.ptf").c_str(), dir.file("c.ptf").c_str());
    std::unique_ptr<LBListOb> parts(newPartList({a, b, c}));
    for (ScriptedPart* part : {a, b, c}) {
        fillPart(*part, drv());
    }
    LDPtfWriter writer(parts.get(), nullptr);

    LBStatus status;
    EXPECT_FALSE(writer.init(nullptr, false, &status));
    EXPECT_TRUE(statusFailedWith(status, "138", dir.file("taken.ptf")));
    // The walk ended at B, so C was never asked.
    EXPECT_EQ(c->calls, 0);

    // A separate status, as the first already carries the error from init.
    LBStatus writing;
    writer.writePtfFile(&writing);
    EXPECT_TRUE(statusIsClean(writing));
    // A's target was added before the failure and remains usable; it holds A alone, since no path
    // was given to init.
    EXPECT_EQ(readFile(dir.file("a.ptf")), fileWithBlocks({drvBlockNamed("A")}));
    EXPECT_EQ(readFile(dir.file("taken.ptf")), "taken\n");
    EXPECT_FALSE(fileExists(dir.file("c.ptf")));
}

TEST_F(PtfTargets, PerNameModeWithoutLogicalPartsAddsNoTarget)
{
    std::unique_ptr<LBListOb> names(new LBListOb(true, false, false));
    names->add(new LBString("ABC"));
    LDPtfWriter writer(nullptr, names.get());
    LBStatus status;
    // Default names carry no path of their own, so there is nothing to ask. That counts as
    // success, and writing without targets is clean too.
    EXPECT_TRUE(writer.init(nullptr, false, &status));
    writer.writePtfFile(&status);
    EXPECT_TRUE(statusIsClean(status));
    EXPECT_EQ(writer.getPtfStrList()->getSize(), 0);
}

TEST_F(PtfTargets, OneFileModeWithTwoTargetsWritesEveryPartIntoEach)
{
    TempDir dir;
    // Neither file name matches a target, so the blocks arrive only because every part goes into
    // every file.
    std::unique_ptr<LBListOb> parts(newPartList({drvPart("A", "x.ptf"), drvPart("B", "y.ptf")}));
    LDPtfWriter writer(parts.get(), nullptr);
    LBStatus status;
    LBString first(dir.file("first.ptf").c_str());
    // The folder sub does not exist yet and has to be created by init.
    LBString second(dir.file("sub/second.ptf").c_str());
    ASSERT_TRUE(writer.init(&first, false, &status));
    ASSERT_TRUE(writer.init(&second, false, &status));
    writer.writePtfFile(&status);
    EXPECT_TRUE(statusIsClean(status));

    const std::string both = fileWithBlocks({drvBlockNamed("A"), drvBlockNamed("B")});
    EXPECT_EQ(readFile(first.getChar()), both);
    EXPECT_EQ(readFile(second.getChar()), both);
    // Two targets with a header, two blocks and an end line each make 8 lines.
    EXPECT_EQ(linesOf(writer).size(), 8u);
}

// A directory is listed in no particular order. The results can be compared directly because the
// lists expected here have at most one name.
std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Two targets, one/first.ptf and two/second.ptf; spoil makes the first refuse its text. Then
// "104" names the first target, and the second is neither generated nor written. Returns "ok" or
// what went wrong.
std::string writeWithSpoiledFirstTarget(const TempDir& dir, const std::function<void()>& spoil)
{
    // Both folders are open to everyone because the writing is done by an unprivileged user.
    makeFolder(dir.file("one"), fs::perms::all);
    makeFolder(dir.file("two"), fs::perms::all);
    std::unique_ptr<LBListOb> parts(newPartList({drvPart("A", "")}));
    LDPtfWriter writer(parts.get(), nullptr);
    LBStatus status;
    LBString first(dir.file("one/first.ptf").c_str());
    LBString second(dir.file("two/second.ptf").c_str());
    // Both paths have to be accepted while the places are still good, so that the failure falls to
    // writePtfFile and not to init.
    if (!writer.init(&first, true, &status) || !writer.init(&second, true, &status)) {
        return "init failed";
    }
    // Runs in the test's own process, before any rights are given up, so what it creates belongs
    // to the test's user.
    spoil();

    return runUnprivileged([&] {
        Checks checks;
        LBStatus writing;
        writer.writePtfFile(&writing);
        checks.that(statusFailedWith(writing, "104", dir.file("one/first.ptf")), "status");
        // The first target's text is complete before it is written, so its three lines stay in the
        // list despite the failure. More lines would mean that the second target had been started.
        checks.that(linesOf(writer) == std::vector<std::string>{kHeader, drvBlockNamed("A"), kEnd},
                    "lines other than the first target's");
        checks.that(!fileExists(dir.file("two/second.ptf")), "second target written");
        return checks.outcome();
    });
}

TEST_F(PtfTargets, FirstTargetThatCannotBeWrittenEndsTheWalk)
{
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> spoil;
        // The names in folder one afterwards; a further entry would be a leftover of the failed
        // write.
        std::vector<std::string> leftInFolder;
        bool needsFolderRights;  // cases that need them come last
    };
    const std::vector<Case> cases = {
        {"it is a folder",
         [](const TempDir& dir) { fs::create_directories(dir.file("one/first.ptf")); },
         {"first.ptf"},
         false},
        {"its folder became read-only",
         [](const TempDir& dir) { fs::permissions(dir.file("one"), kReadOnlyFolder); },
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsFolderRights && !kFolderRightsHold) {
            GTEST_SKIP() << kNoFolderRights;
        }
        TempDir dir;
        EXPECT_EQ(writeWithSpoiledFirstTarget(dir, [&] { c.spoil(dir); }), "ok");
        EXPECT_EQ(entriesOf(dir.file("one")), c.leftInFolder);
    }
}

TEST_F(PtfTargets, FirstTargetWhoseReplacementIsRefusedEndsTheWalk)
{
    // Without root the child would run as the same user, own the file and be free to replace it,
    // sticky folder or not.
    if (!dropsPrivileges()) {
        GTEST_SKIP() << "needs root on POSIX, to hand the file to another user than the writer's";
    }
    // In a sticky folder only a file's owner may replace it, though anyone may write it: the path
    // test passes and the text is written, and only putting it in place fails.
    TempDir dir;
    // The test's process makes both the folder and the file, so the child's user owns neither of
    // them.
    const auto spoil = [&] {
        fs::permissions(dir.file("one"), fs::perms::all | fs::perms::sticky_bit);
        writeFile(dir.file("one/first.ptf"), "old\n");
        // Everyone may write the file itself. Without these rights the attempt would already fail
        // at the path and never reach the replacement.
        fs::permissions(dir.file("one/first.ptf"), fs::perms::owner_read | fs::perms::owner_write |
                                                       fs::perms::group_read | fs::perms::group_write |
                                                       fs::perms::others_read | fs::perms::others_write);
    };
    EXPECT_EQ(writeWithSpoiledFirstTarget(dir, spoil), "ok");
    // The old text is still whole, so a refused replacement does not damage the file.
    EXPECT_EQ(readFile(dir.file("one/first.ptf")), "old\n");
    // The new text had already been written to the folder under another name, and that file must
    // be gone again.
    EXPECT_EQ(entriesOf(dir.file("one")), std::vector<std::string>{"first.ptf"});
}

TEST_F(PtfTargets, WritingTwiceRewritesEachFileFromTheSecondCallAlone)
{
    TempDir dir;
    LDPtfLogPart* a = drvPart("A", dir.file("a.ptf"));
    LDPtfLogPart* b = drvPart("B", dir.file("b.ptf"));
    std::unique_ptr<LBListOb> parts(newPartList({a, b}));
    LDPtfWriter writer(parts.get(), nullptr);
    LBStatus status;
    ASSERT_TRUE(writer.init(nullptr, false, &status));
    writer.writePtfFile(&status);

    // Changing the table between the calls shows that the parts are read at each write and not
    // kept from the first.
    a->getPartRowTable()->setCell(3, 2, "QFP", 3);
    // The files exist by now and init was called without overwrite, but that flag matters in init
    // alone, so the second write replaces them.
    writer.writePtfFile(&status);
    EXPECT_TRUE(statusIsClean(status));

    std::string changedA = drvBlockNamed("A");
    changedA.replace(changedA.find("'SOIC'"), 6, "'QFP' ");
    EXPECT_EQ(readFile(dir.file("a.ptf")), fileWithBlocks({changedA}));
    EXPECT_EQ(readFile(dir.file("b.ptf")), fileWithBlocks({drvBlockNamed("B")}));
    // The files hold just the second call, while the list keeps both: 2 calls with 2 targets of 3
    // lines make 12.
    const std::vector<std::string> expectedLines = {
        kHeader, drvBlockNamed("A"), kEnd, kHeader, drvBlockNamed("B"), kEnd,
        kHeader, changedA,           kEnd, kHeader, drvBlockNamed("B"), kEnd,
    };
    EXPECT_EQ(linesOf(writer), expectedLines);
}

TEST_F(PtfTargets, CopiesAndAssignmentsHoldListsOfTheirOwn)
{
    TempDir dir;
    std::unique_ptr<LBListOb> parts(newPartList({drvPart("A", dir.file("a.ptf"))}));
    LDUtil::setGlobalData("ZNT/Import/Csv/PtfSeparationChar", "\"");
    auto original = std::make_unique<LDPtfWriter>(parts.get(), nullptr);
    // From here on the double quote can only come from what a writer took in at construction or
    // was given by a copy.
    LDUtil::clearGlobalData();
    LBStatus status;
    LBString path(dir.file("copy.ptf").c_str());
    ASSERT_TRUE(original->init(&path, false, &status));
    original->writePtfFile(&status);
    const std::vector<std::string> firstLines = linesOf(*original);
    ASSERT_EQ(firstLines.size(), 3u);
    // Confirms that the block uses the configured quote and the default delimiter before it serves
    // as the expected text.
    EXPECT_NE(firstLines[1].find(":\"PACK\"  |"), std::string::npos);

    LDPtfWriter copy(*original);
    EXPECT_NE(copy.getPtfStrList(), original->getPtfStrList());
    EXPECT_EQ(linesOf(copy), firstLines);
    // Adds three lines to the original; the copy's list must not grow with it.
    original->writePtfFile(&status);
    EXPECT_EQ(linesOf(copy), firstLines);
    // The copy is used after the original is gone, so it must not depend on anything the original
    // owned.
    original.reset();

    // The copy keeps the target, the settings and the one-file mode.
    fs::remove(path.getChar());
    copy.writePtfFile(&status);
    EXPECT_EQ(readFile(path.getChar()), fileWithBlocks({firstLines[1]}));
    // The 3 lines taken over from the original and 3 of its own.
    EXPECT_EQ(linesOf(copy).size(), 6u);

    // This writer gets a part, a target and lines of its own, so the assignment has something to
    // replace in each respect.
    std::unique_ptr<LBListOb> otherParts(newPartList({drvPart("B", "")}));
    LDPtfWriter assigned(otherParts.get(), nullptr);
    LBString otherPath(dir.file("other.ptf").c_str());
    ASSERT_TRUE(assigned.init(&otherPath, false, &status));
    assigned.writePtfFile(&status);
    // If the old target survived the assignment, the next write would bring this file back.
    fs::remove(otherPath.getChar());

    assigned = copy;
    EXPECT_NE(assigned.getPtfStrList(), copy.getPtfStrList());
    EXPECT_EQ(linesOf(assigned), linesOf(copy));
    LDPtfWriter& same = assigned;
    // The reference makes this a self-assignment, which must leave the lines as they were.
    assigned = same;
    EXPECT_EQ(linesOf(assigned), linesOf(copy));

    assigned.writePtfFile(&status);
    EXPECT_TRUE(statusIsClean(status));
    EXPECT_FALSE(fileExists(otherPath.getChar()));
    EXPECT_EQ(readFile(path.getChar()), fileWithBlocks({firstLines[1]}));
    // The 6 assigned lines and 3 new ones; the copy stays at 6 because the lists are separate.
    EXPECT_EQ(linesOf(assigned).size(), 9u);
    EXPECT_EQ(linesOf(copy).size(), 6u);
}

TEST_F(PtfTargets, CopyKeepsTheOneFileModeOfAFailedInit)
{
    TempDir dir;
    writeFile(dir.file("taken.ptf"), "taken\n");
    std::unique_ptr<LBListOb> parts(newPartList({drvPart("A", dir.file("a.ptf")), drvPart("B", dir.file("b.ptf"))}));
    LDPtfWriter writer(parts.get(), nullptr);
    LBStatus status;
    LBString taken(dir.file("taken.ptf").c_str());
    // The call fails and adds no target, but a path was given, and that alone switches the writer
    // to putting every part into every file.
    ASSERT_FALSE(writer.init(&taken, false, &status));

    LDPtfWriter copy(writer);
    LBStatus more;
    // Adds a.ptf and b.ptf from the parts. Had the copy lost the mode, each file would end up with
    // one block.
    ASSERT_TRUE(copy.init(nullptr, false, &more));
    copy.writePtfFile(&more);
    EXPECT_TRUE(statusIsClean(more));
    const std::string both = fileWithBlocks({drvBlockNamed("A"), drvBlockNamed("B")});
    EXPECT_EQ(readFile(dir.file("a.ptf")), both);
    EXPECT_EQ(readFile(dir.file("b.ptf")), both);
}

}  // namespace
