#include "PtfFrameReader.h"

#include <utility>

#include "PtfLines.h"
#include "ToolError.h"

namespace {

const char* const fileHeader = "FILE_TYPE = MULTI_PHYS_TABLE;";
const char* const separatorLine =
    "{========================================================================================}";

bool startsWith(std::string_view line, std::string_view start) { return line.substr(0, start.size()) == start; }

}  // namespace

PtfFrameReader::PtfFrameReader(const PtfLines& lines, std::string fileName)
    : lines(lines), fileName(std::move(fileName))
{
}

PtfFrame PtfFrameReader::read()
{
    readStart();
    PtfFrame frame;
    std::size_t at = 2;
    while (true) {
        if (at >= lines.count()) {
            failAtEnd("the file ends before END.");
        }
        if (lines.at(at) == "END.") {
            readEnd(at);
            return frame;
        }
        if (!startsWith(lines.at(at), "PART ")) {
            fail(at, 0, "expected a PART line or END.");
        }
        at = readBlock(at, frame);
    }
}

void PtfFrameReader::readStart() const
{
    if (lines.count() == 0 || lines.at(0) != fileHeader) {
        fail(0, 0, std::string("not a part table file: the first line is not \"") + fileHeader + "\"");
    }
    expectLine(1, "", "expected an empty line after the first line");
}

// A logical-part block has an empty line before its first separator line, a default part block
// only before its END_PART: the first empty line after the PART line tells them apart, since no
// global property line, separator line or header line is empty.
std::size_t PtfFrameReader::readBlock(std::size_t partLine, PtfFrame& frame) const
{
    PtfFrame::Block block;
    block.partLine = partLine;
    const std::size_t emptyLine = firstEmptyLineAfter(partLine);
    if (emptyLine + 1 >= lines.count()) {
        failAtEnd("the file ends inside the block of line " + std::to_string(partLine + 1) + ": END_PART is missing");
    }
    std::size_t next = 0;
    if (lines.at(emptyLine + 1) == separatorLine) {
        takeKind(frame, PtfFrame::Kind::LogicalParts, partLine);
        next = readLogicalBlock(block, emptyLine);
    } else if (lines.at(emptyLine + 1) == "END_PART") {
        takeKind(frame, PtfFrame::Kind::DefaultParts, partLine);
        next = readDefaultBlock(block, emptyLine);
    } else {
        fail(emptyLine + 1, 0, "expected the separator line or END_PART");
    }
    frame.blocks.push_back(block);
    return next;
}

std::size_t PtfFrameReader::readLogicalBlock(PtfFrame::Block& block, std::size_t emptyLine) const
{
    block.globalsEnd = emptyLine;
    block.headerLine = emptyLine + 2;
    expectHeaderLine(block.headerLine);
    expectSeparatorLine(block.headerLine + 1);
    std::size_t row = block.headerLine + 2;
    while (row < lines.count() && !lines.at(row).empty()) {
        ++row;
    }
    block.rowsEnd = row;
    if (row >= lines.count()) {
        failAtEnd("the file ends inside the block of line " + std::to_string(block.partLine + 1) +
                  ": END_PART is missing");
    }
    expectLine(row + 1, "END_PART", "expected END_PART after the empty line that ends the part rows");
    expectLine(row + 2, "", "expected an empty line after END_PART");
    return row + 3;
}

std::size_t PtfFrameReader::readDefaultBlock(PtfFrame::Block& block, std::size_t emptyLine) const
{
    if (emptyLine < block.partLine + 4) {
        fail(block.partLine + 1, 0, "expected the separator line, the header line and the separator line");
    }
    block.headerLine = emptyLine - 2;
    block.globalsEnd = emptyLine - 3;
    block.rowsEnd = emptyLine;
    expectSeparatorLine(emptyLine - 3);
    expectHeaderLine(block.headerLine);
    expectSeparatorLine(emptyLine - 1);
    return emptyLine + 2;
}

void PtfFrameReader::readEnd(std::size_t endLine) const
{
    // The empty line after END. may be missing: the file then differs in its end alone.
    if (endLine + 1 < lines.count() && !lines.at(endLine + 1).empty()) {
        fail(endLine + 1, 0, "text after END.");
    }
    if (endLine + 2 < lines.count()) {
        fail(endLine + 2, 0, "text after END. and its empty line");
    }
}

void PtfFrameReader::expectHeaderLine(std::size_t index) const
{
    if (index >= lines.count()) {
        failAtEnd("the file ends before the header line");
    }
    const std::string_view line = lines.at(index);
    if (!startsWith(line, ":")) {
        fail(index, 0, "the header line does not start with \":\"");
    }
    if (line.back() != ';') {
        fail(index, line.size(), "the header line does not end with \";\"");
    }
}

void PtfFrameReader::expectSeparatorLine(std::size_t index) const
{
    expectLine(index, separatorLine, "expected the separator line, \"{\", 88 \"=\" and \"}\"");
}

void PtfFrameReader::expectLine(std::size_t index, const char* text, const char* problem) const
{
    if (index >= lines.count()) {
        failAtEnd(std::string("the file breaks off: ") + problem);
    }
    if (lines.at(index) != text) {
        fail(index, 0, problem);
    }
}

std::size_t PtfFrameReader::firstEmptyLineAfter(std::size_t partLine) const
{
    for (std::size_t i = partLine + 1; i < lines.count(); ++i) {
        if (lines.at(i).empty()) {
            return i;
        }
    }
    failAtEnd("the file ends inside the block of line " + std::to_string(partLine + 1) + ": END_PART is missing");
}

void PtfFrameReader::takeKind(PtfFrame& frame, PtfFrame::Kind kind, std::size_t partLine) const
{
    if (frame.kind == PtfFrame::Kind::NoBlocks) {
        frame.kind = kind;
        return;
    }
    if (frame.kind != kind) {
        fail(partLine, 0,
             kind == PtfFrame::Kind::DefaultParts ? "a default part block among logical-part blocks"
                                                  : "a logical-part block among default part blocks");
    }
}

void PtfFrameReader::fail(std::size_t index, std::size_t byteInLine, const std::string& problem) const
{
    throw ToolError(lines.place(fileName, index, byteInLine), problem);
}

void PtfFrameReader::failAtEnd(const std::string& problem) const { throw ToolError(lines.endPlace(fileName), problem); }
