#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "PtfFrame.h"

namespace scrivix::ptf {

class PtfLines;

// Reads the frame of a part table file: the first line and the empty line after it, the blocks
// with their separator lines, header lines, last lines and empty lines, and the file's last line
// with its empty line. What people's editors do to such lines is read and noted among the frame's
// problems: blanks at the end of a line, blanks on an empty line, a byte-order mark, an empty line
// missing or one too many. A file that is not a part table file, or that breaks off, throws
// ToolError naming FILE:LINE:COLUMN.
class PtfFrameReader {
public:
    PtfFrameReader(const PtfLines& lines, std::string fileName);

    PtfFrame read();

private:
    void readStart();
    std::size_t readBlock(std::size_t partLine);
    std::size_t readLogicalBlock(PtfFrame::Block& block, std::size_t separatorLine);
    std::size_t readRows(PtfFrame::Block& block);
    std::size_t readDefaultBlock(PtfFrame::Block& block, std::size_t separatorLine);
    std::size_t afterLogicalBlock(std::size_t endPartLine);
    void readEnd(std::size_t endLine);
    // The kind of a block whose PART line no empty line follows before its first separator line.
    PtfFrame::Kind kindWithoutEmptyLine(std::size_t separatorLine) const;
    void readHeaderLine(std::size_t index, PtfFrame::Block& block);
    void expectSeparatorLine(std::size_t index);
    // Whether the line is text, but for blanks at its end, which are noted.
    bool isLine(std::size_t index, std::string_view text);
    // Whether the line is empty, but for blanks, which are noted.
    bool isEmptyLine(std::size_t index);
    bool startsBlockOrEnd(std::size_t index) const;
    void skipEmptyLines(std::size_t& index, const std::string& problem);
    // The first block sets the file's kind; a block of the other kind is a fault.
    void takeKind(PtfFrame::Kind kind, std::size_t partLine);
    void note(std::size_t index, std::size_t byteInLine, std::string problem);
    [[noreturn]] void fail(std::size_t index, std::size_t byteInLine, const std::string& problem) const;
    [[noreturn]] void failAtEnd(const std::string& problem) const;
    static std::string endPartMissing(std::size_t partLine);

    const PtfLines& lines;
    std::string fileName;
    PtfFrame frame;
};

}  // namespace scrivix::ptf
