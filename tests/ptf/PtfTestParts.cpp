/*
 * Turns PartLayout descriptions into logical parts, runs them through LDPtfWriter, and gives both
 * the written text and the expected text as strings that a test can compare. A layout becomes a
 * part in makePart() and fillPart(), newPartList() gathers the parts, and writeIntoOneFile() or
 * linesOf() reads back what the writer made of them. The expected side comes from
 * fileWithBlocks(), goldenBlock() and shown(). The fixture at the end resets state that outlives a
 * single test, since both clearing calls are static.
 */
#include "PtfTestParts.h"

#include <sstream>

#include "Golden.h"
#include "LBNameValue.h"
#include "LBObjFind.h"
#include "LBTableEx.h"
#include "LDUtil.h"

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be local to this file.
const std::string kSeparator =
    "{========================================================================================}";

// Sets the file name itself because fillPart() leaves it alone. The part comes back as a raw
// pointer that nothing here deletes.
LDPtfLogPart* makePart(const PartLayout& layout)
{
    auto* part = new LDPtfLogPart(layout.name.c_str());
    fillPart(*part, layout);
    part->setPtfFilename(layout.fileName.c_str());
    return part;
}

// The table and the start row are set on every call, but a range or global list whose flag is
// false is skipped, so a part filled before is not reset in those.
void fillPart(LDPtfLogPart& target, const PartLayout& layout)
{
    LDPtfLogPart* part = &target;
    auto* table = new LBTableEx();
    for (const auto& row : layout.rows) {
        table->addRow(std::vector<std::string>(row));
    }
    // Sparse rows follow the listed ones: with three entries in rows, the first sparse row gets
    // index 3.
    const auto firstSparse = static_cast<unsigned int>(layout.rows.size());
    for (std::size_t r = 0; r < layout.sparseRows.size(); ++r) {
        const auto row = firstSparse + static_cast<unsigned int>(r);
        // An empty cell in column 0 makes the row exist in the table even when its map is empty.
        table->setCell(row, 0, "", 0);
        for (const auto& cell : layout.sparseRows[r]) {
            table->setCell(row, cell.first, cell.second.c_str(), cell.second.size());
        }
    }
    part->setPartRowTable(table);
    if (layout.hasKeys) {
        part->setKeyPropRange(layout.keys.start, layout.keys.end);
    }
    if (layout.hasInjected) {
        part->setInjectedPropRange(layout.injected.start, layout.injected.end);
    }
    if (layout.hasAdditional) {
        part->setAddPropRange(layout.additional.start, layout.additional.end);
    }
    // Counted from 0. Both samples open with three leading rows, so the default 3 is the 10K row
    // of res0402() and the SOIC row of drv().
    part->setPartRowStartId(layout.startRow);
    if (layout.hasGlobals) {
        auto* list = new LBListOb(true, false, false);
        for (const auto& entry : layout.globals) {
            list->add(new LBNameValue(entry.first.c_str(), entry.second.c_str()));
        }
        part->setGlobalPropList(list);
    }
}

ScriptedPart::ScriptedPart(const char* name, const char* fileName, const char* givenPath)
    : LDPtfLogPart(name), path(givenPath != nullptr ? new LBString(givenPath) : nullptr)
{
    setPtfFilename(fileName);
}

// Hands out the same object on each call and keeps owning it. The previous pointer is stored, not
// its text, so a test can compare it by identity with another part's returned(); only the last
// call's arguments remain.
LBString* ScriptedPart::getPtfFilePath(LBString* previous, char separator)
{
    ++calls;
    previousSeen = previous;
    separatorSeen = separator;
    return path.get();
}

LBListOb* newPartList(const std::vector<LDPtfLogPart*>& parts)
{
    auto* list = new LBListOb(true, false, false);
    for (LDPtfLogPart* part : parts) {
        list->add(part);
    }
    return list;
}

// Copies the texts, so the result stays valid after the writer is gone.
std::vector<std::string> linesOf(LDPtfWriter& writer)
{
    std::vector<std::string> lines;
    LBListString* list = writer.getPtfStrList();
    for (int i = 0; i < list->getSize(); ++i) {
        lines.emplace_back(list->getAt(i)->getChar());
    }
    return lines;
}

std::vector<std::string> partLinesOf(const std::string& text)
{
    std::vector<std::string> names;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // A prefix test: "PART 'ABC'" is kept as a whole line, while "END_PART" or an indented
        // line is not.
        if (line.rfind("PART ", 0) == 0) {
            names.push_back(line);
        }
    }
    return names;
}

std::string cellOf(LDPtfLogPart& part, unsigned int row, int column)
{
    LBString text;
    part.getPartRowTable()->getCell(row, column, text);
    return text.getChar();
}

// Uses EXPECT because ASSERT needs a function returning void, so the write runs even after a
// failed init. The marker text then shows up in the caller's comparison if no file was made.
std::string writeIntoOneFile(LBListOb* logParts, LBListOb* defaultPartNames, const std::string& path)
{
    LDPtfWriter writer(logParts, defaultPartNames);
    LBStatus status;
    LBString target(path.c_str());
    EXPECT_TRUE(writer.init(&target, false, &status));
    writer.writePtfFile(&status);
    EXPECT_TRUE(statusIsClean(status));
    return fileExists(path) ? readFile(path) : std::string("<no file>");
}

// Blocks come without a final line end, as one is added after each; an empty list gives just the
// head and "END.".
std::string fileWithBlocks(const std::vector<std::string>& blocks)
{
    std::string text = "FILE_TYPE = MULTI_PHYS_TABLE;\n\n";
    for (const std::string& block : blocks) {
        text += block + "\n";
    }
    return text + "END.\n\n";
}

// Ranges include both ends: columns 2 and 3 (VALUE, TOL) are keys, 4 and 5 injected, 6 and 7
// additional. TOL has "5%" in row 1 and its optional mark in row 2.
PartLayout res0402()
{
    PartLayout layout;
    layout.name = "RES_0402";
    layout.hasGlobals = true;
    layout.globals = {{"CLASS", "DISCRETE"}, {"PINCOUNT", "2"}};
    layout.hasKeys = true;
    layout.keys = {2, 3};
    layout.hasInjected = true;
    layout.injected = {4, 5};
    layout.hasAdditional = true;
    layout.additional = {6, 7};
    layout.rows = {
        {"", "", "VALUE", "TOL", "PART_NUMBER", "JEDEC_TYPE", "DESCR", "SUPPLIER"},
        {"", "", "", "5%", "", "", "", ""},
        {"", "", "", "O", "", "", "", ""},
        {"", "", "10K", "1%", "R-0001", "R0402", "THIN FILM", ""},
        {"", "res_0402-22k,5%", "22K", "5%", "R-0002", "R0402", "", "S1"},
        {"", "pull-up", "4.7K", "5%", "R-0003", "R0402", "", ""},
    };
    return layout;
}

// The injected range 4 to 4 is the single column PN. SPEED carries the optional mark in row 2
// while its cell in row 1 is empty.
PartLayout drv()
{
    PartLayout layout;
    layout.name = "DRV";
    layout.hasKeys = true;
    layout.keys = {2, 3};
    layout.hasInjected = true;
    layout.injected = {4, 4};
    layout.rows = {
        {"", "", "PACK", "SPEED", "PN"}, {"", "", "", "", ""}, {"", "", "", "o", ""}, {"", "", "SOIC", "FAST", "X-11"},
        {"", "", "QFN", "SLOW", "X-12"},
    };
    return layout;
}

std::string goldenBlock(const std::string& name)
{
    const std::string text = readFile(testDataDir() + "/" + name);
    const std::string head = "FILE_TYPE = MULTI_PHYS_TABLE;\n\n";
    const std::string tail = "\nEND.\n\n";
    // Undoes fileWithBlocks() for one block by cutting 31 characters in front and 7 behind. The
    // cut goes by length alone, so the file must have exactly this frame with "\n" line ends.
    return text.substr(head.size(), text.size() - head.size() - tail.size());
}

std::string shown(const char* lines)
{
    std::istringstream in(lines);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "") << "a shown text starts with a line break";
    std::string text;
    bool last = false;
    while (std::getline(in, line)) {
        // A line without "$", even an empty one, sets last, so any line after it fails here.
        EXPECT_FALSE(last) << "only the last line of a shown text may lack its \"$\": " << text;
        if (!line.empty() && line.back() == '$') {
            // The "$" gives way to the line break that getline removed: "A $" becomes "A \n".
            line.back() = '\n';
        } else {
            last = true;
        }
        text += line;
    }
    return text;
}

void PtfWriterTest::SetUp()
{
    LDUtil::clearGlobalData();
    LBObjFind::clearGlobalTemplateTree();
}

void PtfWriterTest::TearDown()
{
    LDUtil::clearGlobalData();
    LBObjFind::clearGlobalTemplateTree();
}
