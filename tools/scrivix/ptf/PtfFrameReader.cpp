/*
 * Walks the lines of a part table file from the first to the last and records where each block
 * lies, leaving the contents of property lines and part rows unread. The loop in read takes one
 * block a turn; the block methods return the index of the line to go on with, which is how the
 * position moves forward. A departure that leaves the structure clear goes through note and
 * reading continues, while one that doesn't goes through fail or failAtEnd, which throw. The
 * blocks, the problems and the kind set by the first block gather in the member frame.
 */
#include "PtfFrameReader.h"

#include <utility>

#include "PtfLineCursor.h"
#include "PtfLines.h"
#include "PtfSyntax.h"
#include "TextEnds.h"
#include "ToolError.h"

namespace scrivix::ptf {

using base::ToolError;

namespace {

using base::endsWith;
using base::startsWith;
using PtfSyntax::kEndPart;
using PtfSyntax::kFileEnd;
using PtfSyntax::kFileHeader;
using PtfSyntax::kHeaderClose;
using PtfSyntax::kHeaderOpen;
using PtfSyntax::kPartLineOpen;
using PtfSyntax::kSeparatorLine;

const char* const kBlanksAtTheEnd = "blanks at the end of the line, which the writer does not write";
const char* const kBlanksOnAnEmptyLine = "blanks on an empty line, which the writer does not write";
const char* const kEmptyLineTooMany = "an empty line that the writer does not write";

// The separator line as a problem describes it: its first character, how many of the next follow,
// and its last.
std::string separatorLineShown()
{
    // The first and last characters are described apart, hence the size less 2: a line of 80 would
    // give 78 in the middle. Only the second character is shown for that stretch, so the wording
    // holds only while the characters there are alike.
    const std::string_view line = kSeparatorLine;
    return PtfLineCursor::shown(line.substr(0, 1)) + ", " + std::to_string(line.size() - 2) + " " +
           PtfLineCursor::shown(line.substr(1, 1)) + " and " + PtfLineCursor::shown(line.substr(line.size() - 1));
}

}  // namespace

PtfFrameReader::PtfFrameReader(const PtfLines& lines, std::string fileName)
    : lines(lines), fileName(std::move(fileName))
{
}

PtfFrame PtfFrameReader::read()
{
    readStart();
    std::size_t at = lines.count() > 1 && lines.isBlank(1) ? 2 : 1;
    while (true) {
        // The empty line that belongs after the first line or after a logical-part block has been
        // passed by now, so what is skipped here is extra and gets noted.
        skipEmptyLines(at, kEmptyLineTooMany);
        if (at >= lines.count()) {
            failAtEnd(std::string("the file ends before ") + kFileEnd);
        }
        if (lines.trimmed(at) == kFileEnd) {
            readEnd(at);
            // The frame is moved out of the member, so read is good for one call on an object.
            return std::move(frame);
        }
        if (!startsWith(lines.at(at), kPartLineOpen)) {
            fail(at, 0, std::string("expected a ") + kPartLineOpen + "line or " + kFileEnd);
        }
        at = readBlock(at);
    }
}

// The first line, and the empty line after it, which may be missing before a block or the last line.
void PtfFrameReader::readStart()
{
    if (lines.count() == 0 || lines.trimmed(0) != kFileHeader) {
        fail(0, 0, "not a part table file: the first line is not " + PtfLineCursor::shown(kFileHeader));
    }
    if (lines.byteOrderMark() > 0) {
        note(0, 0, "a byte-order mark before the first line, which the writer does not write");
    }
    // The match is known from the test above; the call is made for its side effect, the note about
    // blanks at the line's end. Other calls of isLine and isEmptyLine whose result is dropped
    // serve the same end.
    isLine(0, kFileHeader);
    if (lines.count() < 2) {
        failAtEnd("the file breaks off: expected an empty line after the first line");
    }
    if (!isEmptyLine(1)) {
        if (!startsBlockOrEnd(1)) {
            fail(1, 0, "expected an empty line after the first line");
        }
        // The note names the line found in place of the empty one. That line is not used up here:
        // read starts its loop with it.
        note(1, 0, "expected an empty line after the first line");
    }
}

// A logical-part block has an empty line before its first separator line, a default part block
// none: no global property line is empty. Where that empty line is missing, the lines after the
// header tell the kinds apart (kindWithoutEmptyLine), and a file's blocks are of one kind.
std::size_t PtfFrameReader::readBlock(std::size_t partLine)
{
    PtfFrame::Block block;
    block.partLine = partLine;
    for (std::size_t i = partLine + 1;; ++i) {
        if (i >= lines.count()) {
            failAtEnd(endPartMissing(partLine));
        }
        if (lines.isBlank(i)) {
            if (i + 1 >= lines.count()) {
                failAtEnd(endPartMissing(partLine));
            }
            // Just one empty line is accepted here. A second one would be line i + 1, which is not
            // the separator line, and so throws.
            if (lines.trimmed(i + 1) != kSeparatorLine) {
                fail(i + 1, 0, "expected the separator line, " + separatorLineShown());
            }
            isEmptyLine(i);
            takeKind(PtfFrame::Kind::LogicalParts, partLine);
            block.globalsEnd = i;
            return readLogicalBlock(block, i + 1);
        }
        if (lines.trimmed(i) == kSeparatorLine) {
            const PtfFrame::Kind kind = kindWithoutEmptyLine(i);
            takeKind(kind, partLine);
            block.globalsEnd = i;
            if (kind == PtfFrame::Kind::DefaultParts) {
                return readDefaultBlock(block, i);
            }
            note(i, 0, "expected an empty line before the separator line");
            return readLogicalBlock(block, i);
        }
        // Without this test, a block lacking its header would run on and take the separator line
        // of the next block for its own.
        if (lines.trimmed(i) == kEndPart) {
            fail(i, 0,
                 "expected the separator line, the header line and the separator line before " + std::string(kEndPart));
        }
    }
}

// Part rows after the header, or an empty line after END_PART, show a logical-part block.
PtfFrame::Kind PtfFrameReader::kindWithoutEmptyLine(std::size_t separatorLine) const
{
    const std::size_t next = separatorLine + 3;
    if (next >= lines.count()) {
        return PtfFrame::Kind::DefaultParts;
    }
    if (!lines.isBlank(next) && lines.trimmed(next) != kEndPart) {
        return PtfFrame::Kind::LogicalParts;
    }
    const std::size_t endPart = lines.isBlank(next) ? next + 1 : next;
    const bool emptyAfter = endPart + 1 < lines.count() && lines.isBlank(endPart + 1);
    return endPart < lines.count() && lines.trimmed(endPart) == kEndPart && emptyAfter ? PtfFrame::Kind::LogicalParts
                                                                                       : PtfFrame::Kind::DefaultParts;
}

std::size_t PtfFrameReader::readLogicalBlock(PtfFrame::Block& block, std::size_t separatorLine)
{
    expectSeparatorLine(separatorLine);
    block.headerLine = separatorLine + 1;
    readHeaderLine(block.headerLine, block);
    expectSeparatorLine(block.headerLine + 1);
    // Has to come before the push_back, which moves block away after readRows has filled in
    // rowsEnd and emptyRowLines.
    const std::size_t endPart = readRows(block);
    frame.blocks.push_back(std::move(block));
    return afterLogicalBlock(endPart);
}

// The part rows end at the empty line before END_PART, or at END_PART itself where that line is
// missing. An empty line that more part rows follow is one too many. A line of blanks is a part row
// only in a block without key and injected entries, whose part rows are a blank and what follows
// it, unless END_PART follows it.
std::size_t PtfFrameReader::readRows(PtfFrame::Block& block)
{
    // True when nothing stands between the header's opening and its close. The header was stored
    // without blanks at its end, so those cannot spoil the comparison.
    const bool blankRows = block.header == std::string(kHeaderOpen) + kHeaderClose;
    for (std::size_t r = block.headerLine + 2;; ++r) {
        if (r >= lines.count()) {
            failAtEnd(endPartMissing(block.partLine));
        }
        if (lines.trimmed(r) == kEndPart) {
            note(r, 0, std::string("expected an empty line before ") + kEndPart);
            isLine(r, kEndPart);
            block.rowsEnd = r;
            return r;
        }
        if (!lines.isBlank(r)) {
            continue;
        }
        const bool endPartNext = r + 1 < lines.count() && lines.trimmed(r + 1) == kEndPart;
        // A line with no characters at all is never a row, even in such a block, and a line of
        // blanks right before END_PART counts as the closing empty line.
        if (blankRows && !lines.at(r).empty() && !endPartNext) {
            continue;
        }
        // rowsEnd excludes the empty line, while the result is END_PART itself. With the last row
        // on 19 and the empty line on 20, rowsEnd is 20 and 21 is returned.
        if (endPartNext) {
            isEmptyLine(r);
            isLine(r + 1, kEndPart);
            block.rowsEnd = r;
            return r + 1;
        }
        if (r + 1 >= lines.count()) {
            failAtEnd(endPartMissing(block.partLine));
        }
        const std::string_view next = lines.at(r + 1);
        // Reading goes on only if the next line begins as a part row can. Two wholly empty lines
        // in a row therefore throw instead of being noted.
        if (next.empty() || (next.front() != PtfSyntax::kRowOpen && next.front() != '\t')) {
            fail(r + 1, 0, std::string("expected ") + kEndPart + " after the empty line that ends the part rows");
        }
        note(r, 0, "an empty line among the part rows, which the writer does not write");
        block.emptyRowLines.push_back(r);
    }
}

// The empty line after END_PART may be missing before the next block or the last line.
std::size_t PtfFrameReader::afterLogicalBlock(std::size_t endPartLine)
{
    const std::size_t next = endPartLine + 1;
    if (next >= lines.count()) {
        failAtEnd(std::string("the file breaks off: expected an empty line after ") + kEndPart);
    }
    // With END_PART on 21, reading goes on at 23 if 22 is empty, and at 22 itself if a block or
    // the last line already stands there.
    if (isEmptyLine(next)) {
        return next + 1;
    }
    if (!startsBlockOrEnd(next)) {
        fail(next, 0, std::string("expected an empty line after ") + kEndPart);
    }
    note(next, 0, std::string("expected an empty line after ") + kEndPart);
    return next;
}

std::size_t PtfFrameReader::readDefaultBlock(PtfFrame::Block& block, std::size_t separatorLine)
{
    expectSeparatorLine(separatorLine);
    block.headerLine = separatorLine + 1;
    readHeaderLine(block.headerLine, block);
    expectSeparatorLine(block.headerLine + 1);
    const std::size_t next = block.headerLine + 2;
    if (next >= lines.count()) {
        failAtEnd(endPartMissing(block.partLine));
    }
    // Equal to headerLine + 2, where part rows would start, so the range of rows is empty.
    block.rowsEnd = next;
    if (lines.trimmed(next) == kEndPart) {
        note(next, 0, std::string("expected an empty line before ") + kEndPart);
        isLine(next, kEndPart);
        frame.blocks.push_back(std::move(block));
        return next + 1;
    }
    // The fault is placed on the line after the header part even when that line is blank and it is
    // the following one that is not END_PART.
    if (!lines.isBlank(next) || next + 1 >= lines.count() || lines.trimmed(next + 1) != kEndPart) {
        fail(next, 0, std::string("expected an empty line and ") + kEndPart);
    }
    isEmptyLine(next);
    isLine(next + 1, kEndPart);
    frame.blocks.push_back(std::move(block));
    // No empty line after END_PART is looked for: had there been one, kindWithoutEmptyLine would
    // have called this a logical-part block.
    return next + 2;
}

// The empty line after the last line may be missing: the file then differs in its end alone. Empty
// lines after it are more than the writer writes; anything else is not part of the file.
void PtfFrameReader::readEnd(std::size_t endLine)
{
    isLine(endLine, kFileEnd);
    if (endLine + 1 >= lines.count()) {
        return;
    }
    if (!isEmptyLine(endLine + 1)) {
        fail(endLine + 1, 0, std::string("text after ") + kFileEnd);
    }
    for (std::size_t i = endLine + 2; i < lines.count(); ++i) {
        if (!lines.isBlank(i)) {
            fail(i, 0, std::string("text after ") + kFileEnd + " and its empty line");
        }
    }
    std::size_t after = endLine + 2;
    skipEmptyLines(after, kEmptyLineTooMany);
}

void PtfFrameReader::readHeaderLine(std::size_t index, PtfFrame::Block& block)
{
    if (index >= lines.count()) {
        failAtEnd("the file ends before the header line");
    }
    const std::string_view line = lines.trimmed(index);
    if (!startsWith(line, kHeaderOpen)) {
        fail(index, 0, "the header line does not start with " + PtfLineCursor::shown(kHeaderOpen));
    }
    if (!endsWith(line, kHeaderClose)) {
        // The place is the end of the line as it stands, blanks included, where the close was
        // expected.
        fail(index, lines.at(index).size(), "the header line does not end with " + PtfLineCursor::shown(kHeaderClose));
    }
    if (line.size() != lines.at(index).size()) {
        note(index, line.size(), kBlanksAtTheEnd);
    }
    // A view, not a copy, so the text behind lines must outlive the frame.
    block.header = line;
}

void PtfFrameReader::expectSeparatorLine(std::size_t index)
{
    const std::string problem = "expected the separator line, " + separatorLineShown();
    if (index >= lines.count()) {
        failAtEnd("the file breaks off: " + problem);
    }
    // A wrong separator line throws instead of being noted, since the places of the header and the
    // rows are counted from it.
    if (!isLine(index, kSeparatorLine)) {
        fail(index, 0, problem);
    }
}

bool PtfFrameReader::isLine(std::size_t index, std::string_view text)
{
    if (lines.trimmed(index) != text) {
        return false;
    }
    if (lines.at(index).size() != text.size()) {
        // Points at the first surplus blank: for a text of 8 bytes in a line of 10, that is byte
        // 8.
        note(index, text.size(), kBlanksAtTheEnd);
    }
    return true;
}

bool PtfFrameReader::isEmptyLine(std::size_t index)
{
    if (!lines.isBlank(index)) {
        return false;
    }
    if (!lines.at(index).empty()) {
        note(index, 0, kBlanksOnAnEmptyLine);
    }
    return true;
}

bool PtfFrameReader::startsBlockOrEnd(std::size_t index) const
{
    // The PART line is tested by its opening alone, as more follows on it; the last line must
    // match whole, but for blanks at its end.
    return startsWith(lines.at(index), kPartLineOpen) || lines.trimmed(index) == kFileEnd;
}

void PtfFrameReader::skipEmptyLines(std::size_t& index, const std::string& problem)
{
    // Moves the caller's index to the first line that is not blank, or to lines.count() if there
    // is none, so callers have to test the bound before using it.
    for (; index < lines.count() && lines.isBlank(index); ++index) {
        note(index, 0, problem);
    }
}

std::string PtfFrameReader::endPartMissing(std::size_t partLine)
{
    return "the file ends inside the block of line " + std::to_string(partLine + 1) + ": " + kEndPart + " is missing";
}

void PtfFrameReader::takeKind(PtfFrame::Kind kind, std::size_t partLine)
{
    if (frame.kind == PtfFrame::Kind::NoBlocks) {
        frame.kind = kind;
        return;
    }
    if (frame.kind != kind) {
        // Reported at the block's PART line, although the kind only shows further down, at the
        // lines before the header.
        fail(partLine, 0,
             kind == PtfFrame::Kind::DefaultParts ? "a default part block among logical-part blocks"
                                                  : "a logical-part block among default part blocks");
    }
}

void PtfFrameReader::note(std::size_t index, std::size_t byteInLine, std::string problem)
{
    frame.problems.push_back(PtfModel::Problem{index, byteInLine, std::move(problem)});
}

void PtfFrameReader::fail(std::size_t index, std::size_t byteInLine, const std::string& problem) const
{
    throw ToolError(lines.place(fileName, index, byteInLine), problem);
}

// For lines wanted at or past lines.count(): there is no such line to name, so the place is the
// end of the file.
void PtfFrameReader::failAtEnd(const std::string& problem) const { throw ToolError(lines.endPlace(fileName), problem); }

}  // namespace scrivix::ptf
