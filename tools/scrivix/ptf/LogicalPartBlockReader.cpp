#include "LogicalPartBlockReader.h"

#include <algorithm>
#include <future>
#include <utility>

#include "PtfHeaderLineReader.h"
#include "PtfLayout.h"
#include "PtfLineScanner.h"
#include "PtfLines.h"
#include "PtfPartRowReader.h"
#include "PtfSyntax.h"
#include "StoppingSignals.h"
#include "TextEnds.h"
#include "ToolError.h"
#include "Utf8.h"

namespace scrivix::ptf {

using base::ToolError;

namespace {

constexpr std::string_view kPartLineOpen = PtfSyntax::kPartLineOpen;
constexpr std::string_view kPartNameQuote = PtfSyntax::kPartNameQuote;
constexpr std::string_view kGlobalAssign = PtfSyntax::kGlobalAssign;
constexpr std::string_view kGlobalLineClose = PtfSyntax::kGlobalLineClose;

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
    const std::size_t nameStart = kPartLineOpen.size();
    if (line.size() <= nameStart || !startsWith(line.substr(nameStart), kPartNameQuote)) {
        note(index, nameStart, "expected " + PtfLineScanner::shown(kPartNameQuote) + " before the part name");
        part.name = std::string(lines.at(index).substr(nameStart));
        return;
    }
    const std::size_t opening = nameStart + kPartNameQuote.size();
    if (line.size() < opening + kPartNameQuote.size() || !endsWith(line, kPartNameQuote)) {
        fail(index, PtfModel::Problem{
                        index, nameStart,
                        "the part name's closing " + PtfLineScanner::shown(kPartNameQuote) + " is missing", true});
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
                 "a global property line is NAME, " + PtfLineScanner::shown(kGlobalAssign) + ", VALUE and a blank");
            part.globalProperties->emplace_back(std::string(line), std::string());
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

void LogicalPartBlockReader::readHeader(std::size_t index, std::string_view headerText, PtfModel::LogicalBlock& part)
{
    part.headerLine = index;
    PtfHeaderLineReader::Reading header = PtfHeaderLineReader::read(headerText, marks);
    if (header.problem) {
        header.problem->line = index;
        fail(index, *header.problem);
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
        std::vector<std::size_t> secondDeferred;
        std::future<void> later = base::asyncWithoutStoppingSignals(
            [&] { secondReader.readPiece(middle, rowCount, second, header, secondDeferred); });
        try {
            readPiece(0, middle, part, header, deferred);
        } catch (...) {
            later.wait();
            throw;
        }
        later.get();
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
                                       const std::vector<long long>& header, std::vector<std::size_t>& deferred)
{
    const std::size_t rowCount = end - first;
    const std::size_t cellsPerRow = 2 + part.keys.size() + part.injected.size();
    const std::size_t lastLine = rowCount == 0 ? 0 : lineOfRow(part, end - 1);
    part.rows.reserve(rowCount, rowCount * cellsPerRow, rowCount == 0 ? 0 : lines.at(lastLine).size() * rowCount / 2);
    part.pairs.reserve(rowCount);
    PtfPartRowReader row(marks, part.keys.size(), part.injected.size());
    for (std::size_t r = first; r < end; ++r) {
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

// The second piece's rows after the first's: its additional names take this reader's indexes, its
// width evidence and measures join the first's.
void LogicalPartBlockReader::join(PtfModel::LogicalBlock& part, PtfModel::LogicalBlock&& second,
                                  const LogicalPartBlockReader& secondReader,
                                  const std::vector<std::size_t>& secondDeferred, std::vector<std::size_t>& deferred)
{
    const std::size_t rowOffset = part.rows.rowCount();
    std::vector<std::size_t> nameOf;
    for (const std::string& name : secondReader.names) {
        nameOf.push_back(additionalName(name));
    }
    const std::size_t pairOffset = part.pairNames.size();
    for (const PtfModel::Pairs& pairs : second.pairs) {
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

// The line itself goes into column 0, which the writer never reads, so that nothing of it is lost.
void LogicalPartBlockReader::keepUnreadRow(std::size_t index, const PtfModel::Problem& problem, std::size_t rowIndex,
                                           PtfModel::LogicalBlock& part)
{
    if (problem.unclosed) {
        fail(index, problem);
    }
    note(index, problem.byteInLine, problem.text);
    CellRows& cells = part.rows;
    cells.restartRow(rowIndex);
    cells.addCell(lines.at(index));
    for (std::size_t c = 1; c < 2 + part.keys.size() + part.injected.size(); ++c) {
        cells.addCell(std::string_view());
    }
    for (std::size_t c = 0; c < part.keys.size() + part.injected.size(); ++c) {
        measure(part, c, c + 1 == part.keys.size() ? lastKeyMeasure(std::string_view(), std::string_view()) : 0);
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
    nameIndex.emplace(names.back(), names.size() - 1);
    return names.size() - 1;
}

void LogicalPartBlockReader::note(std::size_t index, std::size_t byteInLine, const std::string& text)
{
    problems.push_back(PtfModel::Problem{index, byteInLine, text});
}

void LogicalPartBlockReader::fail(std::size_t index, const PtfModel::Problem& problem) const
{
    throw ToolError(lines.place(fileName, index, problem.byteInLine), problem.text);
}

}  // namespace scrivix::ptf
