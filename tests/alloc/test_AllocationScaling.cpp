// Bytes allocated per output byte, as the input grows: a writer whose work is linear in its output
// allocates a bounded number of bytes per byte it writes, whatever the size; one that rebuilds its
// text for every piece (a quadratic cost) allocates more per byte the larger the input, and fails
// these bounds already at the smallest size.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CountingNew.h"
#include "LBListOb.h"
#include "LBListString.h"
#include "LBNameValue.h"
#include "LBObjFind.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "LDCell.h"
#include "LDEntityWriter.h"
#include "LDIterator.h"
#include "LDPort.h"
#include "LDPortBundled.h"
#include "LDPtfLogPart.h"
#include "LDPtfWriter.h"
#include "PropertyTemplate.h"
#include "StatusAssert.h"
#include "TempDir.h"

namespace {

// What one writer run allocated and what it wrote.
struct Measure {
    std::size_t allocated = 0;
    std::size_t written = 0;
    double perByte() const { return written == 0 ? 0 : static_cast<double>(allocated) / static_cast<double>(written); }
};

std::size_t linesBytes(LBListString* lines)
{
    std::size_t bytes = 0;
    for (int i = 0; i < lines->getSize(); ++i) {
        bytes += lines->getAt(i)->getByteLength() + 1;
    }
    return bytes;
}

// Cells of mixed length, some with multi-byte UTF-8, the same for every run.
std::string cellText(unsigned row, int column)
{
    static const char* const words[] = {"10K", "4.7kΩ", "SOIC-8", "±5%", "THIN FILM", "X7R", "µPD-17", "TANTALUM"};
    const unsigned pick = row * 31u + static_cast<unsigned>(column) * 17u;
    std::string text = words[pick % 8];
    for (unsigned extra = pick % 4; extra > 0; --extra) {
        text += "-";
        text += std::to_string(pick % 997 + extra);
    }
    return text;
}

// A logical part of rows part rows: comment in column 1, key columns 2 to 1+keys (the second one
// optional with a default), injected columns after them, two additional columns at the end.
std::unique_ptr<LDPtfLogPart> makePart(unsigned rows, int keys, int injected)
{
    const int injectedStart = 2 + keys;
    const int additionalStart = injectedStart + injected;
    const int columns = additionalStart + 2;
    auto part = std::make_unique<LDPtfLogPart>("SCALE_PART");
    auto* table = new LBTableEx();
    table->reserveRows(rows + 3);
    std::vector<std::string> names(static_cast<std::size_t>(columns));
    std::vector<std::string> defaults(static_cast<std::size_t>(columns));
    std::vector<std::string> marks(static_cast<std::size_t>(columns));
    for (int c = 2; c < columns; ++c) {
        names[static_cast<std::size_t>(c)] = "PROP_" + std::to_string(c);
    }
    if (keys > 1) {
        defaults[3] = "5%";
        marks[3] = "O";
    }
    table->addRow(std::move(names));
    table->addRow(std::move(defaults));
    table->addRow(std::move(marks));
    for (unsigned r = 0; r < rows; ++r) {
        std::vector<std::string> row(static_cast<std::size_t>(columns));
        for (int c = 2; c < columns; ++c) {
            if (c < additionalStart || (r + static_cast<unsigned>(c)) % 2 == 0) {
                row[static_cast<std::size_t>(c)] = cellText(r, c);
            }
        }
        if (r % 7 == 0) {
            row[1] = "pull-up";
        }
        table->addRow(std::move(row));
    }
    part->setPartRowTable(table);
    part->setKeyPropRange(2, injectedStart - 1);
    part->setInjectedPropRange(injectedStart, additionalStart - 1);
    part->setAddPropRange(additionalStart, columns - 1);
    auto* globals = new LBListOb(true, false, false);
    globals->add(new LBNameValue("CLASS", "DISCRETE"));
    part->setGlobalPropList(globals);
    return part;
}

// One part table writer run, as the host makes it, into a real file: logical parts or default part
// names. Only the run is counted; the file's text goes to fileText when asked for.
Measure runPtfWriter(LBListOb* parts, LBListOb* defaultNames, std::string* fileText = nullptr)
{
    TempDir dir;
    const std::string path = dir.file("out.ptf");
    Measure measure;
    {
        AllocationCount count;
        {
            LBStatus status;
            LDPtfWriter writer(parts, defaultNames);
            LBString target(path.c_str());
            EXPECT_TRUE(writer.init(&target, false, &status));
            writer.writePtfFile(&status);
            EXPECT_TRUE(statusIsClean(status));
            measure.written = linesBytes(writer.getPtfStrList());
        }
        measure.allocated = count.bytes();
    }
    const std::string text = readFile(path);
    EXPECT_EQ(text.size(), measure.written) << "the count must cover what reached the file";
    if (fileText != nullptr) {
        *fileText = text;
    }
    return measure;
}

Measure writePart(LDPtfLogPart* part)
{
    LBListOb parts(false, false, false);
    parts.add(part);
    return runPtfWriter(&parts, nullptr);
}

// A property template of the given number of properties of mixed contexts, in place of any other.
void installTemplate(int properties)
{
    static const char* const contexts[] = {"0", "1", "2", "3", "7"};
    std::vector<TemplateProperty> entries;
    for (int i = 0; i < properties; ++i) {
        const std::string value = i % 3 == 0 ? std::string() : cellText(static_cast<unsigned>(i), 0);
        entries.push_back({"PROP_" + std::to_string(i), value, contexts[i % 5]});
    }
    installPropertyTemplate(entries);
}

// Default part blocks for names names from a template of properties properties.
Measure writeDefaultParts(int properties, int names)
{
    installTemplate(properties);
    LBListOb rows(true, false, false);
    auto* heading = new LBListOb(true, false, false);
    heading->add(new LBString("NAME"));
    rows.add(heading);
    for (int i = 0; i < names; ++i) {
        auto* row = new LBListOb(true, false, false);
        row->add(new LBString(("DEFAULT_" + std::to_string(i)).c_str()));
        rows.add(row);
    }

    const Measure measure = runPtfWriter(nullptr, &rows);
    LBObjFind::clearGlobalTemplateTree();
    return measure;
}

// After the first default part block the file text is given room for one block per element still
// in the list. Elements that are not rows are passed over, so a list of mostly other elements makes
// that estimate far too large: when it cannot be had, the file is written all the same.
TEST(AllocationLimits, DefaultPartsAreWrittenWhenTheirEstimatedRoomCannotBeHad)
{
    installTemplate(100);
    LBListOb names(true, false, false);
    for (const char* name : {"NAME", "DEFAULT_A", "DEFAULT_B"}) {
        auto* row = new LBListOb(true, false, false);
        row->add(new LBString(name));
        names.add(row);
    }
    for (int i = 0; i < 20000; ++i) {
        names.add(new LBString("not a row"));
    }
    std::string expected;
    runPtfWriter(nullptr, &names, &expected);
    ASSERT_NE(expected.find("PART 'DEFAULT_B'"), std::string::npos);
    ASSERT_LT(expected.size(), std::size_t{64} << 10);  // the estimate (about 20,000 blocks) is far above the limit

    std::string limited;
    {
        const AllocationLimit limit(std::size_t{1} << 20);
        runPtfWriter(nullptr, &names, &limited);
    }
    EXPECT_TRUE(limited == expected) << limited.size() << " bytes against " << expected.size();
    LBObjFind::clearGlobalTemplateTree();
}

// The entity of a cell of modulePorts buses of 10 bits, every bit selected.
Measure writeEntity(int modulePorts)
{
    LDCell cell("SCALE_CELL", true);
    for (int p = 0; p < modulePorts; ++p) {
        const std::string name = (p % 5 == 3) ? "RESET_" + std::to_string(p) + "*" : "DATA_" + std::to_string(p);
        auto* bundle = new LDPortBundled(name.c_str(), 9, 0, p % 4 == 0);
        for (int b = 0; b < 10; ++b) {
            auto* port = new LDPort((name + std::to_string(b)).c_str(), b % 3, b == 0 ? "" : "INPUT");
            auto* associated = new LBListOb(true, false, false);
            associated->add(new LDPort("A", 0, ""));
            port->setAssociatedList(associated);
            bundle->addMember(port);
        }
        cell.addBundle(bundle);
    }
    Measure measure;
    AllocationCount count;
    {
        LBStatus status;
        LDEntityWriter writer(&status, nullptr);
        LDIterator iterator(&writer);
        iterator.traverse(&cell);
        measure.written = linesBytes(writer.getStringList());
    }
    measure.allocated = count.bytes();
    return measure;
}

void report(const char* what, long size, const Measure& m)
{
    std::printf("%s %ld: %zu bytes written, %zu allocated, %.2f per byte\n", what, size, m.written, m.allocated,
                m.perByte());
}

}  // namespace

// The counter sees allocations made inside the shared libraries, not only in this executable.
TEST(AllocationCount, SeesTheLibrarysAllocations)
{
    const std::string text(5000, 'x');
    AllocationCount count;
    LBString copy(text.c_str());
    EXPECT_GE(count.bytes(), text.size());
    EXPECT_GE(count.calls(), 1u);
}

// The logical-part block: 1,000 to 100,000 part rows.
TEST(AllocationScaling, LogicalPartBlockStaysWithinBoundPerOutputByte)
{
    constexpr double bound = 6.0;
    Measure smallest;
    for (unsigned rows : {1000u, 10000u, 100000u}) {
        SCOPED_TRACE("part rows: " + std::to_string(rows));
        auto part = makePart(rows, 3, 3);
        const Measure m = writePart(part.get());
        report("part rows", static_cast<long>(rows), m);
        ASSERT_GT(m.written, rows * 40u) << "every part row is a line of its own";
        ASSERT_LE(m.perByte(), bound) << "a cost that grows faster than the output";
        if (rows == 1000u) {
            smallest = m;
        } else {
            // Growth of the block's own buffers varies with where its size falls between two powers
            // of two, so some rise from size to size is allowed; a cost growing with the rows is not.
            EXPECT_LE(m.perByte(), smallest.perByte() * 1.5 + 1.0);
        }
    }
}

// The header and the rows of a wide table: 30 to 300 injected columns.
TEST(AllocationScaling, InjectedColumnsStayWithinBoundPerOutputByte)
{
    constexpr double bound = 6.0;
    for (int columns : {30, 300}) {
        SCOPED_TRACE("injected columns: " + std::to_string(columns));
        auto part = makePart(300, 2, columns);
        const Measure m = writePart(part.get());
        report("injected columns", columns, m);
        ASSERT_LE(m.perByte(), bound) << "a cost that grows faster than the output";
    }
}

// The default part block: templates of 100 to 10,000 properties.
TEST(AllocationScaling, DefaultPartBlockStaysWithinBoundPerOutputByte)
{
    constexpr double bound = 10.0;
    for (int properties : {100, 1000, 10000}) {
        SCOPED_TRACE("template properties: " + std::to_string(properties));
        const Measure m = writeDefaultParts(properties, 20);
        report("template properties", properties, m);
        ASSERT_GT(m.written, static_cast<std::size_t>(properties) * 20u * 4u);
        ASSERT_LE(m.perByte(), bound) << "a cost that grows faster than the output";
    }
}

// The module skeleton: 100 to 10,000 module ports of 10 bits each.
TEST(AllocationScaling, EntityStaysWithinBoundPerOutputByte)
{
    constexpr double bound = 32.0;
    for (int ports : {100, 1000, 10000}) {
        SCOPED_TRACE("module ports: " + std::to_string(ports));
        const Measure m = writeEntity(ports);
        report("module ports", ports, m);
        ASSERT_GT(m.written, static_cast<std::size_t>(ports) * 10u);
        ASSERT_LE(m.perByte(), bound) << "a cost that grows faster than the output";
    }
}
