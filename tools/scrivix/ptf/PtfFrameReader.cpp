#include "PtfFrameReader.h"

#include <utility>

#include "PtfLineScanner.h"
#include "PtfLines.h"
#include "PtfSyntax.h"
#include "TextEnds.h"
#include "ToolError.h"

namespace {

using PtfSyntax::kEndPart;
using PtfSyntax::kFileEnd;
using PtfSyntax::kFileHeader;
using PtfSyntax::kHeaderClose;
using PtfSyntax::kHeaderOpen;
using PtfSyntax::kPartLineOpen;
using PtfSyntax::kSeparatorLine;
using scrivix::base::endsWith;
using scrivix::base::startsWith;

// The separator line as a problem describes it: its first character, how many of the next follow,
// and its last.
std::string separatorLineShown()
{
    const std::string_view line = kSeparatorLine;
    return PtfLineScanner::shown(line.substr(0, 1)) + ", " + std::to_string(line.size() - 2) + " " +
           PtfLineScanner::shown(line.substr(1, 1)) + " and " + PtfLineScanner::shown(line.substr(line.size() - 1));
}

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
            failAtEnd(std::string("the file ends before ") + kFileEnd);
        }
        if (lines.at(at) == kFileEnd) {
            readEnd(at);
            return frame;
        }
        if (!startsWith(lines.at(at), kPartLineOpen)) {
            fail(at, 0, std::string("expected a ") + kPartLineOpen + "line or " + kFileEnd);
        }
        at = readBlock(at, frame);
    }
}

void PtfFrameReader::readStart() const
{
    if (lines.count() == 0 || lines.at(0) != kFileHeader) {
        fail(0, 0, "not a part table file: the first line is not " + PtfLineScanner::shown(kFileHeader));
    }
    expectLine(1, "", "expected an empty line after the first line");
}

// A logical-part block has an empty line before its first separator line, a default part block
// only before its last line: the first empty line after the PART line tells them apart, since no
// global property line, separator line or header line is empty.
std::size_t PtfFrameReader::readBlock(std::size_t partLine, PtfFrame& frame) const
{
    PtfFrame::Block block;
    block.partLine = partLine;
    const std::size_t emptyLine = firstEmptyLineAfter(partLine);
    if (emptyLine + 1 >= lines.count()) {
        failAtEnd(endPartMissing(partLine));
    }
    std::size_t next = 0;
    if (lines.at(emptyLine + 1) == kSeparatorLine) {
        takeKind(frame, PtfFrame::Kind::LogicalParts, partLine);
        next = readLogicalBlock(block, emptyLine);
    } else if (lines.at(emptyLine + 1) == kEndPart) {
        takeKind(frame, PtfFrame::Kind::DefaultParts, partLine);
        next = readDefaultBlock(block, emptyLine);
    } else {
        fail(emptyLine + 1, 0, std::string("expected the separator line or ") + kEndPart);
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
        failAtEnd(endPartMissing(block.partLine));
    }
    expectLine(row + 1, kEndPart,
               std::string("expected ") + kEndPart + " after the empty line that ends the part rows");
    expectLine(row + 2, "", std::string("expected an empty line after ") + kEndPart);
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
    // The empty line after the last line may be missing: the file then differs in its end alone.
    if (endLine + 1 < lines.count() && !lines.at(endLine + 1).empty()) {
        fail(endLine + 1, 0, std::string("text after ") + kFileEnd);
    }
    if (endLine + 2 < lines.count()) {
        fail(endLine + 2, 0, std::string("text after ") + kFileEnd + " and its empty line");
    }
}

void PtfFrameReader::expectHeaderLine(std::size_t index) const
{
    if (index >= lines.count()) {
        failAtEnd("the file ends before the header line");
    }
    const std::string_view line = lines.at(index);
    if (!startsWith(line, kHeaderOpen)) {
        fail(index, 0, "the header line does not start with " + PtfLineScanner::shown(kHeaderOpen));
    }
    if (!endsWith(line, kHeaderClose)) {
        fail(index, line.size(), "the header line does not end with " + PtfLineScanner::shown(kHeaderClose));
    }
}

void PtfFrameReader::expectSeparatorLine(std::size_t index) const
{
    expectLine(index, kSeparatorLine, "expected the separator line, " + separatorLineShown());
}

void PtfFrameReader::expectLine(std::size_t index, std::string_view text, const std::string& problem) const
{
    if (index >= lines.count()) {
        failAtEnd("the file breaks off: " + problem);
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
    failAtEnd(endPartMissing(partLine));
}

std::string PtfFrameReader::endPartMissing(std::size_t partLine)
{
    return "the file ends inside the block of line " + std::to_string(partLine + 1) + ": " + kEndPart + " is missing";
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
