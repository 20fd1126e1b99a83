// Memory that runs out while a writer works. Every operation that the host calls on a writer returns:
// no exception reaches the host, the status reports the failure as the writer reports a failed write,
// and the file at the target is as it was, with no temporary file beside it. Each case runs once to
// count its allocation requests, then once for each request failing alone, and once for memory gone
// from each request on (the message itself may then be missing, the failed mark never).

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CountingNew.h"
#include "LBFileFailure.h"
#include "LBFileOutputStream.h"
#include "LBListOb.h"
#include "LBListString.h"
#include "LBNameValue.h"
#include "LBProfileFileInfo.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "LDCell.h"
#include "LDEntityWriter.h"
#include "LDIterator.h"
#include "LDPort.h"
#include "LDPortBundled.h"
#include "LDProfileFileWriter.h"
#include "LDPtfLogPart.h"
#include "LDPtfWriter.h"
#include "StatusAssert.h"
#include "TempDir.h"

namespace {

const std::string oldText = "the old file\n";

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> linesOf(const LBListString& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.getSize(); ++i) {
        lines.push_back(list.getAt(i)->getChar());
    }
    return lines;
}

// How a run ends when memory fails: the failure the writer reports, or the run took no harm.
::testing::AssertionResult reportedAsFailedWrite(const LBStatus& status, const char* code, const std::string& path,
                                                 bool memoryStaysGone)
{
    if (memoryStaysGone && status.getMessageCount() == 0) {
        return statusIs(status, {}, true);
    }
    return statusFailedWith(status, code, path);
}

// One writer's output into a file: the host's calls of one run (constructors made before the
// allocations are counted), the code of a failed write, and the file's name.
struct FileCase {
    const char* what;
    const char* code;
    const char* fileName;
    // Constructs the writer on its inputs and gives the calls to make, each allocation counted.
    std::function<std::function<void()>(const std::string& path, LBStatus& status)> prepare;
};

// A logical part of a few rows with key, injected and additional columns, written to path in the
// per-name mode.
std::unique_ptr<LBListOb> smallParts(const std::string& path)
{
    auto parts = std::make_unique<LBListOb>(true, false, false);
    auto* part = new LDPtfLogPart("R0402");
    part->setPtfFilename(path.c_str());
    auto* table = new LBTableEx();
    table->addRow({"", "", "VALUE", "TOL", "PKG", "NOTE"});
    table->addRow({"", "", "", "5%", "", ""});
    table->addRow({"", "", "", "O", "", ""});
    table->addRow({"", "R0402-10K,1%", "10K", "1%", "0402", "thin film"});
    table->addRow({"", "", "4.7K", "", "0402", ""});
    table->addRow({"", "pull-up", "100K", "5%", "0402", "x"});
    part->setPartRowTable(table);
    part->setKeyPropRange(2, 3);
    part->setInjectedPropRange(4, 4);
    part->setAddPropRange(5, 5);
    auto* globals = new LBListOb(true, false, false);
    globals->add(new LBNameValue("CLASS", "RESISTOR"));
    part->setGlobalPropList(globals);
    parts->add(part);
    return parts;
}

std::vector<FileCase> fileCases()
{
    return {
        {"part table file, one file for everything", "104", "parts.ptf",
         [](const std::string& path, LBStatus& status) -> std::function<void()> {
             auto parts = std::shared_ptr<LBListOb>(smallParts(path));
             auto writer = std::make_shared<LDPtfWriter>(parts.get(), nullptr);
             auto target = std::make_shared<LBString>(path.c_str());
             return [parts, writer, target, &status] {
                 if (writer->init(target.get(), true, &status)) {
                     writer->writePtfFile(&status);
                 }
             };
         }},
        {"part table file, one file per name", "104", "parts.ptf",
         [](const std::string& path, LBStatus& status) -> std::function<void()> {
             auto parts = std::shared_ptr<LBListOb>(smallParts(path));
             auto writer = std::make_shared<LDPtfWriter>(parts.get(), nullptr);
             return [parts, writer, &status] {
                 if (writer->init(nullptr, true, &status)) {
                     writer->writePtfFile(&status);
                 }
             };
         }},
        {"import profile", "105", "import-profile.txt",
         [](const std::string& path, LBStatus& status) -> std::function<void()> {
             auto info = std::make_shared<LBProfileFileInfo>();
             info->startRowNumber = "2";
             info->endRowCondition = "Contains";
             info->endRowString = "END";
             info->textDelimiters = ",";
             info->generateSymbol = true;
             info->colTranslations->add(new LBNameValue("Pin Number", "Number"));
             info->colTranslations->add(new LBNameValue("Signal", "Name"));
             auto profilePath = std::make_shared<LBString>(path.c_str());
             auto writer = std::make_shared<LDProfileFileWriter>(profilePath.get(), info.get(), false);
             return [info, profilePath, writer, &status] { writer->write(true, &status); };
         }},
    };
}

// Runs the calls with the n-th allocation request failing (every later one too with untilClosed),
// and fails the test when an exception leaves them.
void runFailing(const std::function<void()>& calls, std::size_t n, bool untilClosed)
{
    try {
        const AllocationFailure failure(n, untilClosed);
        calls();
    } catch (...) {
        ADD_FAILURE() << "an exception left the writer";
    }
}

// Runs run(n, untilClosed) for each of the requests failing alone, then for memory gone from each
// of them on, up to the first run that finds a fault. run tells whether its status was failed; the
// result is how many were.
std::size_t runWithEachRequestFailing(std::size_t requests, const std::function<bool(std::size_t, bool)>& run)
{
    std::size_t failedRuns = 0;
    for (const bool untilClosed : {false, true}) {
        for (std::size_t n = 1; n <= requests && !::testing::Test::HasFailure(); ++n) {
            SCOPED_TRACE("request " + std::to_string(n) + " of " + std::to_string(requests) +
                         (untilClosed ? " and every later one" : " alone") + " fails");
            if (run(n, untilClosed)) {
                ++failedRuns;
            }
        }
    }
    return failedRuns;
}

}  // namespace

TEST(OutOfMemory, FileWritersReportAFailedWriteAndKeepTheOldFile)
{
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file(c.fileName);

        // The run without failures: its requests, and the file it writes.
        std::size_t requests = 0;
        std::string newText;
        {
            writeFile(path, oldText);
            LBStatus status;
            const std::function<void()> calls = c.prepare(path, status);
            {
                const AllocationFailure counting(0, false);
                calls();
                requests = counting.requests();
            }
            ASSERT_TRUE(statusIsClean(status));
            newText = readFile(path);
            ASSERT_NE(newText, oldText);
        }
        ASSERT_GT(requests, 10u);

        const std::size_t failedRuns = runWithEachRequestFailing(requests, [&](std::size_t n, bool untilClosed) {
            writeFile(path, oldText);
            LBStatus status;
            runFailing(c.prepare(path, status), n, untilClosed);
            if (status.isFailed()) {
                EXPECT_TRUE(reportedAsFailedWrite(status, c.code, path, untilClosed));
                EXPECT_EQ(readFile(path), oldText);
            } else {
                // The writer did without that memory.
                EXPECT_TRUE(statusIsClean(status));
                EXPECT_EQ(readFile(path), newText);
            }
            EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{c.fileName});
            return status.isFailed();
        });
        EXPECT_GT(failedRuns, requests) << "most failed requests must end in a reported failure";
    }
}

// The entity writer writes no file: a visit that runs out of memory marks the status failed, with no
// message, and returns it.
TEST(OutOfMemory, EntityWriterMarksItsStatusFailedAndReturnsIt)
{
    LDCell cell("COUNTER", true);
    auto* bus = new LDPortBundled("D", 3, 0, true);
    for (int bit = 0; bit < 4; ++bit) {
        auto* port = new LDPort(("D" + std::to_string(bit)).c_str(), LDPort::Input, bit == 1 ? "INPUT" : "");
        auto* associated = new LBListOb(true, false, false);
        associated->add(new LDPort("A", LDPort::Input, ""));
        port->setAssociatedList(associated);
        bus->addMember(port);
    }
    cell.addBundle(bus);
    auto* clock = new LDPort("CLK*", LDPort::Input, "");
    auto* associated = new LBListOb(true, false, false);
    associated->add(new LDPort("A", LDPort::Input, ""));
    clock->setAssociatedList(associated);
    cell.addLonePort(clock);

    std::size_t requests = 0;
    std::vector<std::string> expected;
    {
        LBStatus status;
        LDEntityWriter writer(&status, nullptr);
        LDIterator traversal(&writer);
        {
            const AllocationFailure counting(0, false);
            traversal.traverse(&cell);
            requests = counting.requests();
        }
        ASSERT_TRUE(statusIsClean(status));
        expected = linesOf(*writer.getStringList());
    }
    ASSERT_GT(requests, 10u);

    const std::size_t failedRuns = runWithEachRequestFailing(requests, [&](std::size_t n, bool untilClosed) {
        LBStatus status;
        LDEntityWriter writer(&status, nullptr);
        LDIterator traversal(&writer);
        LBStatus* result = nullptr;
        runFailing([&] { result = traversal.traverse(&cell); }, n, untilClosed);
        EXPECT_EQ(result, &status);
        if (status.isFailed()) {
            EXPECT_TRUE(statusIs(status, {}, true));
        } else {
            EXPECT_EQ(linesOf(*writer.getStringList()), expected);
        }
        return status.isFailed();
    });
    EXPECT_GT(failedRuns, requests);
}

// The output stream itself: a write or close that runs out of memory gives false and names the
// cause, and the file stays as it was, with no temporary file beside it.
TEST(OutOfMemory, OutputStreamGivesFalseAndNamesTheCause)
{
    TempDir dir;
    const std::string path = dir.file("notes.txt");
    const auto writeAndClose = [&] {
        LBFileOutputStream stream(path.c_str(), LBFileOutputStream::Replace);
        const bool written = stream.write("new text\n", 1);
        return stream.close() && written;
    };
    std::size_t requests = 0;
    {
        writeFile(path, oldText);
        const AllocationFailure counting(0, false);
        ASSERT_TRUE(writeAndClose());
        requests = counting.requests();
    }
    ASSERT_GT(requests, 0u);

    const std::size_t failedRuns = runWithEachRequestFailing(requests, [&](std::size_t n, bool untilClosed) {
        writeFile(path, oldText);
        LBFileFailure::clear();
        bool done = false;
        runFailing([&] { done = writeAndClose(); }, n, untilClosed);
        if (done) {
            EXPECT_EQ(readFile(path), "new text\n");
        } else {
            EXPECT_EQ(LBFileFailure::getLast(), LBFileFailure::OutOfMemory);
            EXPECT_EQ(readFile(path), oldText);
        }
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"notes.txt"});
        return !done;
    });
    EXPECT_GT(failedRuns, requests) << "most failed requests must end in a reported failure";
}
