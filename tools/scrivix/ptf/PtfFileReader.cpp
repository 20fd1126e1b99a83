/*
 * Turns the text of a part table file into a PtfModel in two stages. The constructor throws on
 * faulty bytes and then reads the frame, once for the life of the object. read passes the frame's
 * blocks to the block reader for their kind, with the marks the caller chose, so one object can
 * try several readings of the marks. showProgress and keepCellsInText only set members that read
 * looks at, so they must be called before it, and they affect logical-part blocks alone.
 */
#include "PtfFileReader.h"

#include <utility>

#include "DefaultPartBlockReader.h"
#include "LogicalPartBlockReader.h"
#include "PtfFrameReader.h"
#include "PtfMarksRecognizer.h"
#include "TextPosition.h"
#include "ToolError.h"
#include "Utf8.h"

namespace scrivix::ptf {

using base::TextPosition;
using base::ToolError;

// The parameter has been moved from when checked runs, so the member is passed. This relies on the
// class declaring fileName before textLines, since members are initialized in that order.
PtfFileReader::PtfFileReader(std::string_view text, std::string fileName, std::size_t piece)
    : fileName(std::move(fileName)), piece(piece), textLines(checked(text, this->fileName))
{
    frame = PtfFrameReader(textLines, this->fileName).read();
}

const PtfLines& PtfFileReader::lines() const { return textLines; }

bool PtfFileReader::showsBlocks() const { return !frame.blocks.empty(); }

std::vector<PtfModel::Marks> PtfFileReader::marks(std::optional<std::string> separation,
                                                  std::optional<std::string> delimiter) const
{
    return PtfMarksRecognizer(textLines, frame, std::move(separation), std::move(delimiter)).candidates();
}

PtfModel PtfFileReader::read(const PtfModel::Marks& marks) const
{
    PtfModel model;
    model.marks = marks;
    // A copy, because the frame stays in use for further calls of read.
    model.problems = frame.problems;
    if (frame.kind == PtfFrame::Kind::DefaultParts) {
        DefaultPartBlockReader(textLines, model.marks, model.problems).read(frame.blocks, model);
        return model;
    }
    // A frame without blocks comes here too and gives a model with no more than its marks and the
    // frame's problems. One reader serves the whole loop, as it carries the count of rows shown
    // from block to block.
    LogicalPartBlockReader blocks(textLines, fileName, model.marks, model.problems, piece);
    blocks.showProgress(progress);
    if (cellsInText) {
        blocks.keepCellsInText();
    }
    for (const PtfFrame::Block& block : frame.blocks) {
        model.logicalBlocks.push_back(blocks.read(block));
    }
    return model;
}

void PtfFileReader::showProgress(base::ProgressDisplay* display) { progress = display; }

void PtfFileReader::keepCellsInText() { cellsInText = true; }

// The job's texts are UTF-8 without NUL, and so is every file the writer writes from them.
std::string_view PtfFileReader::checked(std::string_view text, const std::string& fileName)
{
    const base::Utf8Fault check = base::firstUtf8Fault(text);
    if (check.kind != base::Utf8Fault::Kind::None) {
        throw ToolError(TextPosition::of(text, check.offset, base::byteOrderMarkLength(text)).in(fileName),
                        check.kind == base::Utf8Fault::Kind::Nul ? "NUL character" : "invalid UTF-8");
    }
    return text;
}

}  // namespace scrivix::ptf
