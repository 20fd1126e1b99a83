#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LBListOb.h"
#include "LBString.h"
#include "LDPtfLogPart.h"
#include "LDPtfWriter.h"
#include "PropertyTemplate.h"
#include "StatusAssert.h"
#include "TempDir.h"

// A logical part as the tests describe it. Rows list their cells from column 0; sparse rows
// (cells far to the right) are given as column-to-text maps.
struct PartLayout {
    struct Range {
        int start;
        int end;
    };

    std::string name;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::map<int, std::string>> sparseRows;
    bool hasKeys = false;
    Range keys{0, -1};
    bool hasInjected = false;
    Range injected{0, -1};
    bool hasAdditional = false;
    Range additional{0, -1};
    int startRow = 3;
    bool hasGlobals = false;
    std::vector<std::pair<std::string, std::string>> globals;
    std::string fileName;
};

LDPtfLogPart* makePart(const PartLayout& layout);
// Gives an existing part the table, ranges, first part row and global properties of layout.
void fillPart(LDPtfLogPart& part, const PartLayout& layout);

// A logical part whose target path is scripted: it hands out the given path (or null) and
// records how it was asked.
class ScriptedPart : public LDPtfLogPart {
public:
    ScriptedPart(const char* name, const char* fileName, const char* path);

    LBString* getPtfFilePath(LBString* previous, char separator) override;

    LBString* returned() const { return path.get(); }

    int calls = 0;
    LBString* previousSeen = nullptr;
    char separatorSeen = 0;

private:
    std::unique_ptr<LBString> path;
};

// The host's list of logical parts; it owns them.
LBListOb* newPartList(const std::vector<LDPtfLogPart*>& parts);

// Every entry of the writer's output line list, in order.
std::vector<std::string> linesOf(LDPtfWriter& writer);

// The names of the PART lines of a file text, in order.
std::vector<std::string> partLinesOf(const std::string& text);

// The cell's text.
std::string cellOf(LDPtfLogPart& part, unsigned int row, int column);

// Writes everything into the one file at path (created) and gives its text; the writer's status
// must stay clean.
std::string writeIntoOneFile(LBListOb* logParts, LBListOb* defaultPartNames, const std::string& path);

// The text of a part table file holding these blocks.
std::string fileWithBlocks(const std::vector<std::string>& blocks);

// Two sample parts: RES_0402 (global properties, an optional key, a comment that repeats the row
// name, additional properties) and DRV (no global properties, a lower-case optional mark).
PartLayout res0402();
PartLayout drv();

// The block that a golden file of one block holds (tests/data/<name>).
std::string goldenBlock(const std::string& name);

// The separator line of blocks.
extern const std::string kSeparator;

// The text that a raw string shows line by line, so that an expected block can be written as it
// stands in the file: the string's first line break is left out; each further line ends in "$",
// which stands for the line's end ("\n") and keeps the blanks before it in sight; the last line
// has no "$" and no line end (it is empty when the text ends with "\n").
std::string shown(const char* lines);

// Clears the host's global data and template tree around each test.
class PtfWriterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
