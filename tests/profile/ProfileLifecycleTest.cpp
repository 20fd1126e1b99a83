// Construction, init, repeated writes and copies of the profile writer.

#include <string>

#include <gtest/gtest.h>

#include "Golden.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LDProfileFileWriter.h"
#include "ProfileTestSupport.h"
#include "StatusAssert.h"
#include "TempDir.h"

namespace {

// The text of one write of the sample record.
std::string sampleFile() { return readFile(testDataDir() + "/profile_sample.txt"); }

// Gives each test a new directory, a path in it where no file exists yet, and a record already
// filled with the sample values.
class ProfileLifecycle : public ::testing::Test {
protected:
    ProfileLifecycle() : path(dir.file("profile.prf").c_str()) { fillSampleRecord(record); }

    // Members are initialised in order of declaration, so dir must stay above path, whose
    // initialiser calls dir.file.
    TempDir dir;
    LBString path;
    LBProfileFileInfo record;
};

TEST_F(ProfileLifecycle, SecondWriteAppendsHeaderAndBodyAgain)
{
    LDProfileFileWriter writer(&path, &record);
    LBStatus first;
    writer.write(false, &first);
    ASSERT_TRUE(statusIsClean(first));

    LBStatus second;
    // True allows the file from the first write to be replaced. The writer keeps its lines between
    // writes and adds a full set each time, so the new file holds the sample text twice.
    writer.write(true, &second);

    EXPECT_TRUE(statusIsClean(second));
    // Sixteen entries joined with "\n": the first eight, a separator, the next eight.
    EXPECT_EQ(sampleFile() + "\n" + sampleFile(), readFile(path.getChar()));
}

TEST_F(ProfileLifecycle, RefusedWriteAddsNothingToTheLines)
{
    // An existing file makes write(false) fail with code 138 and the path as its detail.
    writeFile(path.getChar(), "old");
    LDProfileFileWriter writer(&path, &record);
    LBStatus refused;
    writer.write(false, &refused);
    ASSERT_TRUE(statusFailedWith(refused, "138", path.getChar()));

    LBStatus allowed;
    writer.write(true, &allowed);

    EXPECT_TRUE(statusIsClean(allowed));
    // The sample text must appear once. Had the refused write already added its eight lines, this
    // write would put out sixteen. The "old" text is gone too, so the file is replaced and not
    // extended.
    EXPECT_EQ(sampleFile(), readFile(path.getChar()));
}

TEST_F(ProfileLifecycle, InitReturnsTrueAndTouchesNothing)
{
    // A path with backslashes shows whether init rewrites the caller's string: it must read the
    // same afterwards.
    const std::string backslashed = withBackslashes(dir.file("sub/profile.prf"));
    LBString hostPath(backslashed.c_str());
    LDProfileFileWriter writer(&hostPath, &record);
    LBStatus status;

    EXPECT_TRUE(writer.init(&status));

    EXPECT_TRUE(statusIsClean(status));
    EXPECT_STREQ(backslashed.c_str(), hostPath.getChar());
    EXPECT_FALSE(fileExists(dir.file("sub")));

    // Only the write creates the directory "sub", and the file is then found under the path with
    // forward slashes.
    writer.write(false, &status);
    EXPECT_TRUE(statusIsClean(status));
    EXPECT_EQ(sampleFile(), readFile(dir.file("sub/profile.prf")));
}

TEST_F(ProfileLifecycle, DefaultConstructedWriterReportsWithoutCrashing)
{
    // Two separate writers, so that write is tried on one that never had init called. With neither
    // path nor record, it must report code 105 with an empty detail.
    LDProfileFileWriter writers[2];
    LBStatus initStatus;
    EXPECT_TRUE(writers[0].init(&initStatus));
    EXPECT_TRUE(statusIsClean(initStatus));

    LBStatus status;
    writers[1].write(true, &status);

    EXPECT_TRUE(statusFailedWith(status, "105", ""));
}

TEST_F(ProfileLifecycle, WriterWithoutRecordWritesNothing)
{
    // The directory "never" must not appear, so the missing record has to be noticed before any
    // directory is made.
    LBString missing(dir.file("never/profile.prf").c_str());
    LDProfileFileWriter writer(&missing, nullptr);
    LBStatus status;

    writer.write(true, &status);

    EXPECT_TRUE(statusFailedWith(status, "105", ""));
    EXPECT_FALSE(fileExists(dir.file("never")));
}

TEST_F(ProfileLifecycle, WriterWithoutPathReports)
{
    // The record is present this time; a missing path alone gives the same code 105.
    LDProfileFileWriter writer(nullptr, &record);
    LBStatus status;

    writer.write(true, &status);

    EXPECT_TRUE(statusFailedWith(status, "105", ""));
}

TEST_F(ProfileLifecycle, CopyHasItsOwnLines)
{
    LDProfileFileWriter writer(&path, &record);
    LBStatus status;
    writer.write(false, &status);
    {
        // The copy starts with the source's eight lines and adds eight of its own. It is destroyed
        // at the end of this block, so lines shared with the source would be lost or grown before
        // the source writes again; a grown set would give the sample text three times.
        LDProfileFileWriter copy(writer);
        copy.write(true, &status);
        EXPECT_EQ(sampleFile() + "\n" + sampleFile(), readFile(path.getChar()));
    }

    // The copy is gone; the source still holds its own eight entries and no more.
    writer.write(true, &status);

    EXPECT_TRUE(statusIsClean(status));
    EXPECT_EQ(sampleFile() + "\n" + sampleFile(), readFile(path.getChar()));
}

TEST_F(ProfileLifecycle, AssignmentReplacesLinesPathAndRecord)
{
    LDProfileFileWriter source(&path, &record);
    LBStatus status;
    source.write(false, &status);

    LBString otherPath(dir.file("other.prf").c_str());
    LBProfileFileInfo otherRecord;
    LDProfileFileWriter target(&otherPath, &otherRecord);
    // Gives the target lines, a path and a record of its own, so that anything surviving the
    // assignment would show in the files below.
    target.write(false, &status);
    ASSERT_TRUE(statusIsClean(status));

    target = source;
    target.write(true, &status);
    EXPECT_TRUE(statusIsClean(status));
    EXPECT_EQ(sampleFile() + "\n" + sampleFile(), readFile(path.getChar()));
    // The other file is unchanged by the write after the assignment, so the target has given up
    // its old path.
    EXPECT_EQ(profileHeader() + emptyRecordBody, readFile(otherPath.getChar()));

    // The target's write must not have added to the source's lines: eight kept and eight new make
    // the sample text twice, not three times.
    source.write(true, &status);
    EXPECT_TRUE(statusIsClean(status));
    EXPECT_EQ(sampleFile() + "\n" + sampleFile(), readFile(path.getChar()));
}

TEST_F(ProfileLifecycle, SelfAssignmentKeepsTheLines)
{
    LDProfileFileWriter writer(&path, &record);
    LBStatus status;
    writer.write(false, &status);

    // Assigning through a reference is still self-assignment. An operator that cleared its own
    // lines before copying them would lose the first eight, and the file would hold the sample
    // text only once.
    const LDProfileFileWriter& same = writer;
    writer = same;
    writer.write(true, &status);

    EXPECT_TRUE(statusIsClean(status));
    EXPECT_EQ(sampleFile() + "\n" + sampleFile(), readFile(path.getChar()));
}

}  // namespace
