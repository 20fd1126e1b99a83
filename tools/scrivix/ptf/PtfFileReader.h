#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PtfFrame.h"
#include "PtfLines.h"
#include "PtfModel.h"

namespace scrivix::base {
class ProgressDisplay;
}

namespace scrivix::ptf {

// Reads a part table file as the part-table writer writes it: its frame at construction, then its
// blocks with a given reading of the separation character and the delimiter. Faults that make the
// text no part table file, or that show it broken off, throw ToolError naming FILE:LINE:COLUMN.
class PtfFileReader {
public:
    // A block of fewer part rows than twice this is read in one piece, a larger one in two at once.
    static constexpr std::size_t kSmallestPiece = 50000;

    // text must outlive the reader; fileName names it in the places of faults. piece: the least
    // part rows of a piece (kSmallestPiece unless a test asks for pieces of a few rows).
    PtfFileReader(std::string_view text, std::string fileName, std::size_t piece = kSmallestPiece);

    const PtfLines& lines() const;
    // Whether the file holds a block: without one, no mark is read.
    bool showsBlocks() const;
    // The readings of the marks that the blocks allow, the likeliest first (PtfMarksRecognizer).
    std::vector<PtfModel::Marks> marks(std::optional<std::string> separation,
                                       std::optional<std::string> delimiter) const;
    PtfModel read(const PtfModel::Marks& marks) const;
    // The part rows read from now on are counted on progress, which must outlive the reader.
    void showProgress(base::ProgressDisplay* progress);
    // The cells of the blocks read from now on are kept as places in the file's text rather than
    // copied: the text must then outlive the models read and every copy of them.
    void keepCellsInText();

private:
    // The text, once it is known to be UTF-8 without NUL.
    static std::string_view checked(std::string_view text, const std::string& fileName);

    std::string fileName;
    std::size_t piece;
    base::ProgressDisplay* progress = nullptr;
    bool cellsInText = false;
    PtfLines textLines;
    PtfFrame frame;
};

}  // namespace scrivix::ptf
