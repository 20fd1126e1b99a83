#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "PtfFrame.h"
#include "PtfModel.h"

namespace scrivix::base {
class ProgressDisplay;
}

namespace scrivix::ptf {

class PtfLines;
class PtfPartRowReader;

// Reads one logical-part block: the PART line, the global property lines (the name, the assignment,
// the value and a blank, which editors take off), the header line and the part rows, with what their
// padding shows of the column widths. A line that the writer would not write is kept as well as it
// can be and noted among the problems; a text that its separation character opens and the line does
// not close throws ToolError.
class LogicalPartBlockReader {
public:
    // A block of fewer part rows than twice smallestPiece is read in one piece, a larger one in two
    // at once.
    LogicalPartBlockReader(const PtfLines& lines, const std::string& fileName, const PtfModel::Marks& marks,
                           std::vector<PtfModel::Problem>& problems, std::size_t smallestPiece);

    PtfModel::LogicalBlock read(const PtfFrame::Block& block);
    // The part rows read are counted on progress, by the bytes of the file up to them.
    void showProgress(base::ProgressDisplay* progress);
    // The cells read are kept as places in the lines' text (CellRows::viewText).
    void keepCellsInText();

private:
    void readPartLine(std::size_t index, PtfModel::LogicalBlock& part);
    void readGlobalProperties(const PtfFrame::Block& block, PtfModel::LogicalBlock& part);
    static std::pair<std::string, std::string> nameAndValueOf(std::string_view line);
    void readHeader(std::size_t index, std::string_view headerText, PtfModel::LogicalBlock& part);
    void readRows(const PtfFrame::Block& block, PtfModel::LogicalBlock& part);
    // Rows first up to end (indexes of part rows) onto part, read with the widths that the header
    // pins.
    // pieces: of how many this is the first, for the progress display, which the first one alone
    // tells.
    void readPiece(std::size_t first, std::size_t end, PtfModel::LogicalBlock& part,
                   const std::vector<long long>& header, std::vector<std::size_t>& deferred, std::size_t pieces = 1);
    void showRowsRead(const PtfModel::LogicalBlock& part, std::size_t first, std::size_t row, std::size_t pieces);
    void join(PtfModel::LogicalBlock& part, PtfModel::LogicalBlock&& second, const LogicalPartBlockReader& secondReader,
              const std::vector<std::size_t>& secondDeferred, std::vector<std::size_t>& deferred);
    void keepRow(const PtfPartRowReader& row, std::size_t rowIndex, PtfModel::LogicalBlock& part);
    void keepUnreadRow(std::size_t index, const PtfModel::Problem& problem, std::size_t rowIndex,
                       PtfModel::LogicalBlock& part);
    bool readShortRow(std::size_t index, std::size_t rowIndex, PtfModel::LogicalBlock& part);
    void keepShortRow(const PtfPartRowReader& row, std::size_t rowIndex, PtfModel::LogicalBlock& part);
    // The widths that the lines read so far pin, of each key and injected column.
    static std::vector<long long> knownWidths(const PtfModel::LogicalBlock& part);
    static std::size_t lineOfRow(const PtfModel::LogicalBlock& part, std::size_t rowIndex);
    static long long lastKeyMeasure(std::string_view key, std::string_view comment);
    // A text of length measured, measured in column as the writer's measuring pass does.
    static void measure(PtfModel::LogicalBlock& part, std::size_t column, long long measured);
    std::size_t additionalName(std::string_view name);
    void note(std::size_t index, std::size_t byteInLine, const std::string& text);
    [[noreturn]] void fail(std::size_t index, const PtfModel::Problem& problem) const;

    const PtfLines& lines;
    const std::string& fileName;
    const PtfModel::Marks& marks;
    std::vector<PtfModel::Problem>& problems;
    std::size_t smallestPiece;
    base::ProgressDisplay* progress = nullptr;
    bool cellsInText = false;
    std::size_t rowsShown = 0;  // the part rows read before this block, for the progress display
    long long separationLength;
    std::deque<std::string> names;  // the additional property names of the block, in order of first use
    std::unordered_map<std::string_view, std::size_t> nameIndex;
};

}  // namespace scrivix::ptf
