#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "PtfFrame.h"

class PtfLines;

// Reads the frame of a part table file: the first line and the empty line after it, the blocks
// with their separator lines, header lines, last lines and empty lines, and the file's last line
// with its empty line. A file that is not a part table file, or that breaks off, throws ToolError naming
// FILE:LINE:COLUMN.
class PtfFrameReader {
public:
    PtfFrameReader(const PtfLines& lines, std::string fileName);

    PtfFrame read();

private:
    void readStart() const;
    std::size_t readBlock(std::size_t partLine, PtfFrame& frame) const;
    std::size_t readLogicalBlock(PtfFrame::Block& block, std::size_t emptyLine) const;
    std::size_t readDefaultBlock(PtfFrame::Block& block, std::size_t emptyLine) const;
    void readEnd(std::size_t endLine) const;
    void expectHeaderLine(std::size_t index) const;
    void expectSeparatorLine(std::size_t index) const;
    void expectLine(std::size_t index, std::string_view text, const std::string& problem) const;
    std::size_t firstEmptyLineAfter(std::size_t partLine) const;
    // The first block sets the file's kind; a block of the other kind is a fault.
    void takeKind(PtfFrame& frame, PtfFrame::Kind kind, std::size_t partLine) const;
    [[noreturn]] void fail(std::size_t index, std::size_t byteInLine, const std::string& problem) const;
    [[noreturn]] void failAtEnd(const std::string& problem) const;
    static std::string endPartMissing(std::size_t partLine);

    const PtfLines& lines;
    std::string fileName;
};
