// Fuzz target: the command-line host's CSV reader on any byte string, read once in one piece and
// once in two, the second piece searched from an offset that the input's first two bytes choose;
// the first byte's high half, all set, makes its low half a limit of the cells of 1 to 16 bytes.
//
// Besides "no crash, no leak, no hang", it checks that both readings give the same table (every cell
// and its character count) and the same findings, or the same fault line; that a fault is one line
// "scrivix: PLACE: PROBLEM"; and that a reading which finds no control character in its fields holds
// none, so that the job loader may trust it and search no cell.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CsvTableReader.h"
#include "FuzzScratch.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "ToolError.h"

using scrivix::base::ToolError;
using scrivix::csv::CsvTableReader;

namespace {

const char* const kTarget = "fuzz_csv";

// U+0000 to U+001F.
const char kControls[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                            16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

// Every cell of the table with its count, or the fault's line; the widest row of a short text has
// fewer cells than the text has bytes.
std::vector<std::string> outcomeOf(const std::string& text, CsvTableReader::Pieces pieces, std::size_t longest)
{
    std::unique_ptr<LBTableEx> table;
    CsvTableReader reader("t.csv", nullptr, pieces);
    reader.countFields();
    reader.limitCells(longest);
    try {
        table = reader.parse(text);
    } catch (const ToolError& error) {
        const std::string line = error.line();
        if (line.rfind("scrivix: t.csv:", 0) != 0 || line.find('\n') != std::string::npos) {
            propertyFailed(kTarget, "a fault is not one line \"scrivix: t.csv:LINE:COLUMN: PROBLEM\": " + line);
        }
        return {line};
    }
    const CsvTableReader::Findings& found = reader.findings();
    std::vector<std::string> cells;
    cells.push_back(std::to_string(found.controlsInFields) + std::to_string(found.firstFieldText) + " widest " +
                    std::to_string(found.widestRow));
    LBString cell;
    const int columns = static_cast<int>(text.size()) + 1;
    for (unsigned int r = 0; r < table->getRowCount(); ++r) {
        for (int c = 0; c < columns; ++c) {
            table->getCell(r, c, cell);
            const std::string bytes(cell.getChar(), cell.getByteLength());
            if (!found.controlsInFields && bytes.find_first_of(std::string(kControls, 32)) != std::string::npos) {
                propertyFailed(kTarget, "a field holds a control character that the reading did not find");
            }
            if (c >= static_cast<int>(found.widestRow) && !bytes.empty()) {
                propertyFailed(kTarget, "a row holds more fields than the widest row counted");
            }
            cells.push_back(bytes + "#" + std::to_string(cell.getLength()));
        }
        cells.push_back("end of row");
    }
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return -1;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    CsvTableReader::Pieces one;
    one.smallest = text.size() + 1;
    CsvTableReader::Pieces two;
    two.smallest = 1;
    two.secondFrom = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % (text.size() + 1);
    // A sixteenth of the inputs reads with cells of at most 1 to 16 bytes, so that a cell too long is
    // met where the real limit cannot be.
    const std::size_t longest = (data[0] & 0xF0) == 0xF0 ? (data[0] & 0x0F) + 1u : LBTableEx::longestCell;
    if (outcomeOf(text, one, longest) != outcomeOf(text, two, longest)) {
        propertyFailed(kTarget, "two pieces, the second searched from " + std::to_string(two.secondFrom) +
                                    ", read otherwise than one piece");
    }
    return 0;
}
