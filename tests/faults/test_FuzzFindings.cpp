// Regressions of faults that the fuzz targets found.

#include <sys/resource.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "FaultSupport.h"
#include "LBListOb.h"
#include "LBTableEx.h"
#include "LDPtfLogPart.h"
#include "TempDir.h"

namespace {

// For runInChild: the process may map at most bytes more memory than it has now (its data and
// private mappings, which take in every heap allocation beyond the smallest).
bool limitMemoryGrowth(std::size_t bytes)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 7, "VmData:") == 0) {
            const rlim_t now = static_cast<rlim_t>(std::strtoull(line.c_str() + 7, nullptr, 10)) * 1024;
            const rlimit limit{now + bytes, now + bytes};
            return ::setrlimit(RLIMIT_DATA, &limit) == 0;
        }
    }
    return false;
}

// A part whose columns hold nothing but the comment column: keys and injected at the given columns.
LDPtfLogPart* commentOnlyPart(int keyStart, int keyEnd, int injectedStart, int injectedEnd)
{
    auto* part = new LDPtfLogPart("P");
    auto* table = new LBTableEx();
    table->addRow({"", ""});
    table->addRow({"", ""});
    table->addRow({"", ""});
    table->addRow({"", "first comment"});
    table->addRow({"", "P-,"});  // the row's generated name: cleared, measured as empty
    table->addRow({"", ""});
    part->setPartRowTable(table);
    part->setKeyPropRange(keyStart, keyEnd);
    part->setInjectedPropRange(injectedStart, injectedEnd);
    return part;
}

// Both parts written with the part-table writer; "same" when their files are equal.
std::string writeHighAndLow(const TempDir& dir)
{
    LBListOb high(true, false, false);
    high.add(commentOnlyPart(INT_MAX - 1, INT_MAX, 2000000000, 2000000001));
    LBListOb low(true, false, false);
    low.add(commentOnlyPart(2, 3, 4, 5));
    const std::string highSummary = writePartTable(dir.file("high.ptf"), false, high);
    const std::string lowSummary = writePartTable(dir.file("low.ptf"), false, low);
    if (!highSummary.empty() || !lowSummary.empty()) {
        return "status " + highSummary + " / " + lowSummary;
    }
    return readFile(dir.file("high.ptf")) == readFile(dir.file("low.ptf")) ? std::string("same")
                                                                           : std::string("different");
}

}  // namespace

// The width store grew with the largest column number measured: a key column near the largest int
// asked for some 8 GiB. Such columns hold no cells, so the block is the one of the same part with its
// columns at 2 to 5, and it takes no more memory.
TEST(FuzzFindings, ColumnsNearTheLargestIntAreLaidOutLikeLowColumnsWithinBoundedMemory)
{
    TempDir dir;
    const std::string answer = runInChild([] { return limitMemoryGrowth(std::size_t{512} << 20); },
                                          [&] {
                                              try {
                                                  return writeHighAndLow(dir);
                                              } catch (const std::bad_alloc&) {
                                                  return std::string("out of memory");
                                              }
                                          });
    EXPECT_EQ(answer, "same");

    // Column 3, the last key column, is 19 wide: the comment of row 3 with "(~", ")" and 3.
    const std::string separator =
        "{========================================================================================}";
    const std::string plainRow = " ''  |''" + std::string(18, ' ') + " = ''  |''  \n";
    EXPECT_EQ(readFile(dir.file("low.ptf")), "FILE_TYPE = MULTI_PHYS_TABLE;\n\nPART 'P'\n\n" + separator +
                                                 "\n:''  |''" + std::string(18, ' ') + " = ''    |''    ;\n" +
                                                 separator + "\n ''  |'' (~first comment)  = ''  |''  \n" + plainRow +
                                                 plainRow + "\nEND_PART\n\nEND.\n\n");
}
