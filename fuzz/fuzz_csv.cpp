// Fuzz target: the command-line host's CSV reader on any byte string, read once in one piece and
// once in two, the second piece searched from an offset that the input's first two bytes choose.
//
// Besides "no crash, no leak, no hang", it checks that both readings give the same table (every cell
// and its character count) or the same fault line, and that a fault is one line "scrivix: PLACE:
// PROBLEM".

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

// Every cell of the table with its count, or the fault's line; the widest row of a short text has
// fewer cells than the text has bytes.
std::vector<std::string> outcomeOf(const std::string& text, CsvTableReader::Pieces pieces)
{
    std::unique_ptr<LBTableEx> table;
    try {
        table = CsvTableReader("t.csv", nullptr, pieces).parse(text);
    } catch (const ToolError& error) {
        const std::string line = error.line();
        if (line.rfind("scrivix: t.csv:", 0) != 0 || line.find('\n') != std::string::npos) {
            propertyFailed(kTarget, "a fault is not one line \"scrivix: t.csv:LINE:COLUMN: PROBLEM\": " + line);
        }
        return {line};
    }
    std::vector<std::string> cells;
    LBString cell;
    const int columns = static_cast<int>(text.size()) + 1;
    for (unsigned int r = 0; r < table->getRowCount(); ++r) {
        for (int c = 0; c < columns; ++c) {
            table->getCell(r, c, cell);
            cells.push_back(std::string(cell.getChar(), cell.getByteLength()) + "#" + std::to_string(cell.getLength()));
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
    if (outcomeOf(text, one) != outcomeOf(text, two)) {
        propertyFailed(kTarget, "two pieces, the second searched from " + std::to_string(two.secondFrom) +
                                    ", read otherwise than one piece");
    }
    return 0;
}
