#include "LogicalPartBlockReader.h"

#include <algorithm>
#include <utility>

#include "ProgressDisplay.h"
#include "PtfHeaderLineReader.h"
#include "PtfLayout.h"
#include "PtfLineCursor.h"
#include "PtfLines.h"
#include "PtfPartRowReader.h"
#include "PtfSyntax.h"
#include "TextEnds.h"
#include "ToolError.h"
#include "TwoPieces.h"
#include "Utf8.h"

namespace scrivix::ptf {

using base::ToolError;

namespace {

constexpr std::string_view kPartLineOpen = PtfSyntax::kPartLineOpen;
constexpr std::string_view kPartNameQuote = PtfSyntax::kPartNameQuote;
constexpr std::string_view kGlobalAssign = PtfSyntax::kGlobalAssign;
constexpr std::string_view kGlobalLineClose = PtfSyntax::kGlobalLineClose;
constexpr char kAssignMark = '=';
// The part rows read between two looks of the progress display, which redraws at each percent.
constexpr std::size_t kRowsBetweenShows = 4096;
// The part rows of a piece read before room is made for the additional pairs of the rest.
constexpr std::size_t kRowsThatTellThePairs = 1024;

using base::endsWith;
using base::startsWith;

}  // namespace

LogicalPartBlockReader::LogicalPartBlockReader(const PtfLines& lines, const std::string& fileName,
                                               const PtfModel::Marks& marks, std::vector<PtfModel::Problem>& problems,
                                               std::size_t smallestPiece)
    : lines(lines), fileName(fileName), marks(marks), problems(problems), smallestPiece(smallestPiece),
      separationLength(static_cast<long long>(base::characterCount(marks.separation)))
{
}

PtfModel::LogicalBlock LogicalPartBlockReader::read(const PtfFrame::Block& block)
{
    names.clear();
    nameIndex.clear();
    PtfModel::LogicalBlock part;
    readPartLine(block.partLine, part);
    readGlobalProperties(block, part);
    readHeader(block.headerLine, block.header, part);
    readRows(block, part);
    part.additionalNames.assign(names.begin(), names.end());
    rowsShown += part.rows.rowCount();
    return part;
}

// The part name stands in its quote whatever the separation character. Blanks after the closing
// quote are an editor's.
void LogicalPartBlockReader::readPartLine(std::size_t index, PtfModel::LogicalBlock& part)
{
    part.partLine = index;
    const std::string_view line = lines.trimmed(index);
    if (line.size() != lines.at(index).size()) {
        note(index, line.size(), "blanks at the end of the line, which the writer does not write");
    }
    // The line's opening ends with a blank, which the trimming takes off where nothing follows it.
    // More blanks before the name are an editor's.
    std::size_t nameStart = kPartLineOpen.size();
    const std::size_t quoteAt = line.find_first_not_of(' ', nameStart);
    if (quoteAt != std::string_view::npos && quoteAt > nameStart && startsWith(line.substr(quoteAt), kPartNameQuote)) {
        note(index, nameStart, "blanks before the part name, which the writer does not write");
        nameStart = quoteAt;
    }
    if (line.size() <= nameStart || !startsWith(line.substr(nameStart), kPartNameQuote)) {
        note(index, nameStart, "expected " + PtfLineCursor::shown(kPartNameQuote) + " before the part name");
        part.name = std::string(lines.at(index).substr(nameStart));
        return;
    }
    const std::size_t opening = nameStart + kPartNameQuote.size();
    if (line.size() < opening + kPartNameQuote.size() || !endsWith(line, kPartNameQuote)) {
        fail(index, PtfModel::Problem{index, nameStart,
                                      "the part name's closing " + PtfLineCursor::shown(kPartNameQuote) + " is missing",
                                      true});
    }
    part.name = std::string(line.substr(opening, line.size() - opening - kPartNameQuote.size()));
}

// Any assignment may part a name from its value: each parting gives the same line again. The blank
// that closes the line is one that editors take off: a line without it is read all the same.
void LogicalPartBlockReader::readGlobalProperties(const PtfFrame::Block& block, PtfModel::LogicalBlock& part)
{
    if (block.globalsEnd == block.partLine + 1) {
        return;
    }
    part.globalProperties.emplace();
    for (std::size_t i = block.partLine + 1; i < block.globalsEnd; ++i) {
        const std::string_view line = lines.at(i);
        const bool closed = endsWith(line, kGlobalLineClose);
        const std::string_view shown = closed ? line.substr(0, line.size() - kGlobalLineClose.size()) : line;
        const std::size_t equals = shown.find(kGlobalAssign);
        if (equals == std::string_view::npos) {
            note(i, 0,
                 "a global property line is NAME, " + PtfLineCursor::shown(kGlobalAssign) + ", VALUE and a blank");
            part.globalProperties->push_back(nameAndValueOf(line));
            continue;
        }
        if (!closed) {
            note(i, line.size(), "the line does not end with the blank that the writer writes after the value");
        }
        const std::size_t valueStart = equals + kGlobalAssign.size();
        part.globalProperties->emplace_back(std::string(shown.substr(0, equals)),
                                            std::string(shown.substr(valueStart)));
    }
}

// A line without the assignment that the writer writes, as a person would read it: a name and a
// value on either side of the first "=" (as a default part block writes them), the blanks next to
// it left out; the whole line as a name without one.
std::pair<std::string, std::string> LogicalPartBlockReader::nameAndValueOf(std::string_view line)
{
    const std::size_t equals = line.find(kAssignMark);
    if (equals == std::string_view::npos) {
        return {std::string(line), std::string()};
    }
    std::string_view name = line.substr(0, equals);
    std::string_view value = line.substr(equals + 1);
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    while (!value.empty() && value.front() == ' ') {
        value.remove_prefix(1);
    }
    return {std::string(name), std::string(value)};
}

void LogicalPartBlockReader::readHeader(std::size_t index, std::string_view headerText, PtfModel::LogicalBlock& part)
{
    part.headerLine = index;
    PtfHeaderLineReader::Reading header = PtfHeaderLineReader::read(headerText, marks);
    if (header.problem) {
        header.problem->line = index;
        fail(index, *header.problem);
    }
    if (header.tabAt) {
        note(index, *header.tabAt, "a tab, where the writer writes a blank");
    }
    for (PtfHeaderLineReader::KeyEntry& entry : header.keys) {
        part.widths.emplace_back().padsToWidthPlusOne(entry.length, entry.padding);
        part.keys.push_back(std::move(entry.heading));
    }
    for (PtfHeaderLineReader::InjectedEntry& entry : header.injected) {
        part.widths.emplace_back().padsToWidthPlusOne(entry.nameLength, entry.padding);
        part.injected.push_back(std::move(entry.name));
    }
}

// The widths that the header pins guide the reading of every row, so that a row reads the same
// wherever it stands; a row whose comment end only the last key column's width tells, where the
// header does not pin it, is read again after all others, with what every row shows. A large block
// is read in two pieces at once, the second on a thread of its own with a reader of its own, and the
// pieces joined in order.
void LogicalPartBlockReader::readRows(const PtfFrame::Block& block, PtfModel::LogicalBlock& part)
{
    part.measured.assign(part.keys.size() + part.injected.size(), 0);
    const std::size_t first = block.headerLine + 2;
    part.firstRowLine = first;
    if (!block.emptyRowLines.empty()) {
        std::size_t empty = 0;
        for (std::size_t i = first; i < block.rowsEnd; ++i) {
            if (empty < block.emptyRowLines.size() && block.emptyRowLines[empty] == i) {
                ++empty;
            } else {
                part.rowLines.push_back(i);
            }
        }
    }
    const std::size_t rowCount = part.rowLines.empty() ? block.rowsEnd - first : part.rowLines.size();
    const std::vector<long long> header = knownWidths(part);
    std::vector<std::size_t> deferred;
    if (rowCount < 2 * smallestPiece) {
        readPiece(0, rowCount, part, header, deferred);
    } else {
        const std::size_t middle = rowCount / 2;
        PtfModel::LogicalBlock second;
        second.keys = part.keys;
        second.injected = part.injected;
        second.firstRowLine = part.firstRowLine;
        second.rowLines = part.rowLines;
        second.widths.assign(part.widths.size(), WidthEvidence());
        second.measured.assign(part.measured.size(), 0);
        std::vector<PtfModel::Problem> secondProblems;
        LogicalPartBlockReader secondReader(lines, fileName, marks, secondProblems, smallestPiece);
        secondReader.cellsInText = cellsInText;
        std::vector<std::size_t> secondDeferred;
        base::readInTwoPieces([&] { readPiece(0, middle, part, header, deferred, 2); },
                              [&] { secondReader.readPiece(middle, rowCount, second, header, secondDeferred); }, [] {});
        join(part, std::move(second), secondReader, secondDeferred, deferred);
        problems.insert(problems.end(), secondProblems.begin(), secondProblems.end());
    }
    PtfPartRowReader row(marks, part.keys.size(), part.injected.size());
    const std::vector<long long> all = knownWidths(part);
    for (const std::size_t rowIndex : deferred) {
        const std::size_t i = lineOfRow(part, rowIndex);
        if (row.read(lines.at(i), &all, false) == PtfPartRowReader::Outcome::Read) {
            keepRow(row, rowIndex, part);
            for (const PtfModel::Problem& rowNote : row.notes()) {
                note(i, rowNote.byteInLine, rowNote.text);
            }
        } else {
            keepUnreadRow(i, row.problem(), rowIndex, part);
        }
    }
}

// Rows first up to end onto the rows of part, read with the widths that the header pins.
void LogicalPartBlockReader::readPiece(std::size_t first, std::size_t end, PtfModel::LogicalBlock& part,
                                       const std::vector<long long>& header, std::vector<std::size_t>& deferred,
                                       std::size_t pieces)
{
    const std::size_t rowCount = end - first;
    const std::size_t cellsPerRow = 2 + part.keys.size() + part.injected.size();
    const std::size_t lastLine = rowCount == 0 ? 0 : lineOfRow(part, end - 1);
    if (cellsInText) {
        part.rows.viewText(lines.text());
    }
    // Room for the cells of the first rows, then for the rest's once those tell their pairs.
    const std::size_t firstRows = rowCount > 2 * kRowsThatTellThePairs ? kRowsThatTellThePairs : rowCount;
    part.rows.reserve(rowCount, firstRows * (cellsPerRow + 2),
                      rowCount == 0 || cellsInText ? 0 : lines.at(lastLine).size() * rowCount / 2);
    part.pairs.reserve(rowCount);
    PtfPartRowReader row(marks, part.keys.size(), part.injected.size());
    const std::size_t pairsBefore = part.pairNames.size();
    for (std::size_t r = first; r < end; ++r) {
        // Once the first rows tell how many additional pairs a row holds, room for the rest's.
        if (r - first == kRowsThatTellThePairs && rowCount > 2 * kRowsThatTellThePairs) {
            const std::size_t rest = rowCount - kRowsThatTellThePairs;
            const std::size_t pairs = (part.pairNames.size() - pairsBefore) * rest / kRowsThatTellThePairs * 17 / 16;
            part.rows.reserve(0, rest * cellsPerRow + pairs, 0);
            part.pairNames.reserve(part.pairNames.size() + pairs);
        }
        if (progress != nullptr && (r - first) % kRowsBetweenShows == 0) {
            showRowsRead(part, first, r, pieces);
        }
        const std::size_t i = lineOfRow(part, r);
        const std::size_t rowIndex = part.rows.rowCount();
        part.rows.addRow();
        part.pairs.emplace_back();
        switch (row.read(lines.at(i), &header, true)) {
        case PtfPartRowReader::Outcome::Read:
            keepRow(row, rowIndex, part);
            for (const PtfModel::Problem& rowNote : row.notes()) {
                note(i, rowNote.byteInLine, rowNote.text);
            }
            break;
        case PtfPartRowReader::Outcome::Deferred:
            deferred.push_back(rowIndex);
            break;
        case PtfPartRowReader::Outcome::Failed:
            keepUnreadRow(i, row.problem(), rowIndex, part);
            break;
        }
    }
}

// The bytes of the file up to the row, and the rows read: in a block read in pieces at once, as far
// as the first piece has come in each.
void LogicalPartBlockReader::showRowsRead(const PtfModel::LogicalBlock& part, std::size_t first, std::size_t row,
                                          std::size_t pieces)
{
    const std::string_view text = lines.at(0);
    const auto offsetOf = [&](std::size_t r) {
        return static_cast<std::size_t>(lines.at(lineOfRow(part, r)).data() - text.data());
    };
    const std::size_t read = offsetOf(row) - offsetOf(first);
    const std::size_t lastLine = lines.count() - 1;
    const std::size_t total =
        static_cast<std::size_t>(lines.at(lastLine).data() - text.data()) + lines.at(lastLine).size();
    progress->bytesRead(fileName, offsetOf(first) + read * pieces, total, rowsShown + (row - first) * pieces);
}

void LogicalPartBlockReader::showProgress(base::ProgressDisplay* display) { progress = display; }

void LogicalPartBlockReader::keepCellsInText() { cellsInText = true; }

// The second piece's rows after the first's: its additional names take this reader's indexes, its
// width evidence and measures join the first's.
void LogicalPartBlockReader::join(PtfModel::LogicalBlock& part, PtfModel::LogicalBlock&& second,
                                  const LogicalPartBlockReader& secondReader,
                                  const std::vector<std::size_t>& secondDeferred, std::vector<std::size_t>& deferred)
{
    // Both offsets must be taken before anything of the second piece is appended, since they tell
    // where its rows and pair names will begin.
    const std::size_t rowOffset = part.rows.rowCount();
    std::vector<std::size_t> nameOf;
    for (const std::string& name : secondReader.names) {
        // Maps the second reader's name indexes to this reader's. With names A, B here and B, C
        // there, nameOf is 1, 2, so the second piece's index 0 becomes 1 and its index 1 becomes
        // 2.
        nameOf.push_back(additionalName(name));
    }
    const std::size_t pairOffset = part.pairNames.size();
    for (const PtfModel::Pairs& pairs : second.pairs) {
        // A pair range points into pairNames, so only its start shifts: with 5 names already
        // there, a range from 2 becomes one from 7.
        part.pairs.push_back(PtfModel::Pairs{pairs.first + pairOffset, pairs.count});
    }
    for (const std::size_t name : second.pairNames) {
        part.pairNames.push_back(nameOf[name]);
    }
    part.rows.append(std::move(second.rows));
    for (std::size_t c = 0; c < part.widths.size(); ++c) {
        part.widths[c].include(second.widths[c]);
        part.measured[c] = std::max(part.measured[c], second.measured[c]);
    }
    for (const std::size_t rowIndex : secondDeferred) {
        deferred.push_back(rowIndex + rowOffset);
    }
}

// Cells: nothing in column 0, the comment, the key texts, the injected texts, the additional values.
void LogicalPartBlockReader::keepRow(const PtfPartRowReader& row, std::size_t rowIndex, PtfModel::LogicalBlock& part)
{
    const std::size_t keys = part.keys.size();
    CellRows& cells = part.rows;
    cells.restartRow(rowIndex);
    cells.addCell(std::string_view());
    cells.addCell(row.commentText());
    for (const std::string_view text : row.keyTexts()) {
        cells.addCell(text);
    }
    for (const std::string_view text : row.injectedTexts()) {
        cells.addCell(text);
    }
    const std::vector<PtfPartRowReader::Measure>& keyMeasures = row.keyMeasures();
    for (std::size_t k = 0; k < keyMeasures.size(); ++k) {
        if (k + 1 == keys) {
            part.widths[k].padsToWidthPlusOne(keyMeasures[k].length, keyMeasures[k].padding);
            measure(part, k, lastKeyMeasure(row.keyTexts().back(), row.commentText()));
        } else {
            part.widths[k].padsToWidth(keyMeasures[k].length, keyMeasures[k].padding);
            measure(part, k, keyMeasures[k].length - separationLength);
        }
    }
    const std::vector<PtfPartRowReader::Measure>& injectedMeasures = row.injectedMeasures();
    for (std::size_t j = 0; j < injectedMeasures.size(); ++j) {
        part.widths[keys + j].padsToWidth(injectedMeasures[j].length, injectedMeasures[j].padding);
        measure(part, keys + j, injectedMeasures[j].length - separationLength);
    }
    part.pairs[rowIndex] = PtfModel::Pairs{part.pairNames.size(), row.additionalPairs().size()};
    for (const auto& [name, value] : row.additionalPairs()) {
        part.pairNames.push_back(additionalName(name));
        cells.addCell(value);
    }
}

// A row that does not read is named; then it is read as one that lacks entries at the end of a
// section, if it reads so, and otherwise kept whole: its line goes into column 0, which the writer
// never reads, and into the comment, which the writer writes again, so that nothing of the line is
// lost, neither from the job nor from the file that the job writes, and the row is never written as
// an empty one.
void LogicalPartBlockReader::keepUnreadRow(std::size_t index, const PtfModel::Problem& problem, std::size_t rowIndex,
                                           PtfModel::LogicalBlock& part)
{
    if (problem.unclosed) {
        fail(index, problem);
    }
    note(index, problem.byteInLine, problem.text);
    if (readShortRow(index, rowIndex, part)) {
        return;
    }
    const std::string_view line = lines.at(index);
    CellRows& cells = part.rows;
    cells.restartRow(rowIndex);
    cells.addCell(line);
    cells.addCell(line);
    for (std::size_t c = 2; c < 2 + part.keys.size() + part.injected.size(); ++c) {
        cells.addCell(std::string_view());
    }
    for (std::size_t c = 0; c < part.keys.size() + part.injected.size(); ++c) {
        measure(part, c, c + 1 == part.keys.size() ? lastKeyMeasure(std::string_view(), line) : 0);
    }
}

// A row that lacks its last entries of a section (an entry taken out by hand): it is read with
// fewer entries there, the fewest left out first, injected ones before key ones; each section keeps
// one entry at least, so that its opening still tells where it starts. The entries shown take their
// columns in order, the others are empty, and the widths are taken from the other rows alone.
bool LogicalPartBlockReader::readShortRow(std::size_t index, std::size_t rowIndex, PtfModel::LogicalBlock& part)
{
    const std::size_t keys = part.keys.size();
    const std::size_t injected = part.injected.size();
    for (std::size_t fewer = 1; fewer < std::max(keys, injected); ++fewer) {
        for (const bool inInjected : {true, false}) {
            const std::size_t sectionSize = inInjected ? injected : keys;
            if (fewer >= sectionSize) {
                continue;
            }
            PtfPartRowReader row(marks, inInjected ? keys : keys - fewer, inInjected ? injected - fewer : injected);
            if (row.read(lines.at(index), nullptr, false) == PtfPartRowReader::Outcome::Read) {
                keepShortRow(row, rowIndex, part);
                for (const PtfModel::Problem& rowNote : row.notes()) {
                    note(index, rowNote.byteInLine, rowNote.text);
                }
                return true;
            }
        }
    }
    return false;
}

void LogicalPartBlockReader::keepShortRow(const PtfPartRowReader& row, std::size_t rowIndex,
                                          PtfModel::LogicalBlock& part)
{
    const std::size_t keys = part.keys.size();
    const std::size_t injected = part.injected.size();
    const auto textOf = [](const std::vector<std::string_view>& texts, std::size_t i) {
        return i < texts.size() ? texts[i] : std::string_view();
    };
    CellRows& cells = part.rows;
    cells.restartRow(rowIndex);
    cells.addCell(std::string_view());
    cells.addCell(row.commentText());
    for (std::size_t k = 0; k < keys; ++k) {
        const std::string_view text = textOf(row.keyTexts(), k);
        cells.addCell(text);
        measure(part, k,
                k + 1 == keys ? lastKeyMeasure(text, row.commentText())
                              : static_cast<long long>(base::characterCount(text)));
    }
    for (std::size_t j = 0; j < injected; ++j) {
        const std::string_view text = textOf(row.injectedTexts(), j);
        cells.addCell(text);
        measure(part, keys + j, static_cast<long long>(base::characterCount(text)));
    }
    part.pairs[rowIndex] = PtfModel::Pairs{part.pairNames.size(), row.additionalPairs().size()};
    for (const auto& [name, value] : row.additionalPairs()) {
        part.pairNames.push_back(additionalName(name));
        cells.addCell(value);
    }
}

// The last key column measures its text with the comment.
long long LogicalPartBlockReader::lastKeyMeasure(std::string_view key, std::string_view comment)
{
    return PtfLayout::lastKeyMeasure(static_cast<long long>(base::characterCount(key)),
                                     static_cast<long long>(base::characterCount(comment)));
}

// The column's width as the texts measured so far ask for it.
void LogicalPartBlockReader::measure(PtfModel::LogicalBlock& part, std::size_t column, long long measured)
{
    part.measured[column] = PtfLayout::widerWidth(part.measured[column], measured);
}

std::vector<long long> LogicalPartBlockReader::knownWidths(const PtfModel::LogicalBlock& part)
{
    std::vector<long long> known;
    for (const WidthEvidence& evidence : part.widths) {
        known.push_back(evidence.pinned() ? *evidence.pinned() : PtfPartRowReader::kUnknownWidth);
    }
    return known;
}

std::size_t LogicalPartBlockReader::lineOfRow(const PtfModel::LogicalBlock& part, std::size_t rowIndex)
{
    return part.rowLines.empty() ? part.firstRowLine + rowIndex : part.rowLines[rowIndex];
}

std::size_t LogicalPartBlockReader::additionalName(std::string_view name)
{
    const auto found = nameIndex.find(name);
    if (found != nameIndex.end()) {
        return found->second;
    }
    names.emplace_back(name);
    // The key must view the stored string, not the argument, whose text may not last. names is a
    // deque because adding at its end leaves existing strings where they are; in a vector, growth
    // could move them and leave the keys dangling.
    nameIndex.emplace(names.back(), names.size() - 1);
    return names.size() - 1;
}

void LogicalPartBlockReader::note(std::size_t index, std::size_t byteInLine, const std::string& text)
{
    problems.push_back(PtfModel::Problem{index, byteInLine, text});
}

void LogicalPartBlockReader::fail(std::size_t index, const PtfModel::Problem& problem) const
{
    // The place is built from index, not from problem.line.
    throw ToolError(lines.place(fileName, index, problem.byteInLine), problem.text);
}

}  // namespace scrivix::ptf
