/*
 * Turns one framed block into a PtfModel::LogicalBlock: its name, properties, headings and rows of
 * cells, with the widest measured text and the width evidence of each key and injected column. The
 * steps of read() follow the order of the lines, since the header gives the column counts by which
 * rows are split and the first evidence on widths. A problem that leaves the line usable is noted
 * in the shared list and reading goes on; a bad header or an unclosed text throws JobError. The
 * additional names are collected in the reader itself while rows are kept, so one reader serves
 * one block at a time.
 */
#include "LogicalBlockReader.h"

#include <algorithm>
#include <utility>

#include "CharacterCount.h"
#include "JobError.h"
#include "PtfHeaderLine.h"
#include "PtfLines.h"
#include "PtfPartRow.h"

namespace {

constexpr long long measuredExtra = 3;

}  // namespace

// The separation is counted once, in characters and not bytes, for the subtraction in keepRow: a
// mark of two bytes that encode one character counts 1.
LogicalBlockReader::LogicalBlockReader(const PtfLines& lines, const std::string& fileName,
                                       const PtfModel::Marks& marks, std::vector<PtfModel::Problem>& problems)
    : lines(lines),
      fileName(fileName),
      marks(marks),
      problems(problems),
      separationLength(static_cast<long long>(CharacterCount::of(marks.separation)))
{
}

PtfModel::LogicalBlock LogicalBlockReader::read(const PtfFrame::Block& block)
{
    // The indices in nameIndex refer to names, so both are emptied together, and each block
    // numbers its additional names from 0 again.
    names.clear();
    nameIndex.clear();
    PtfModel::LogicalBlock part;
    readPartLine(block.partLine, part);
    readGlobalProperties(block, part);
    readHeader(block.headerLine, part);
    readRows(block, part);
    // The order stays that of first use, because the entries of pairNames are indices into this
    // list.
    part.additionalNames.assign(names.begin(), names.end());
    return part;
}

// The part name stands in "'" whatever the separation character.
void LogicalBlockReader::readPartLine(std::size_t index, PtfModel::LogicalBlock& part)
{
    // The line must hold at least the five bytes of "PART ", or substr(5) throws. Without the
    // opening quote the rest of the line is taken as the name, and the problem is only noted.
    part.partLine = index;
    const std::string_view line = lines.at(index);
    const std::string_view opening = "PART '";
    if (line.substr(0, opening.size()) != opening) {
        note(index, 5, "expected \"'\" before the part name");
        part.name = std::string(line.substr(5));
        return;
    }
    // The size test keeps the opening quote from passing as the closing one in a line that is just
    // "PART '". An empty name is accepted: "PART ''" has 7 bytes, and 7 - 6 - 1 leaves 0.
    if (line.size() <= opening.size() || line.back() != '\'') {
        fail(index, PtfModel::Problem{index, 5, "the part name's closing \"'\" is missing", true});
    }
    part.name = std::string(line.substr(opening.size(), line.size() - opening.size() - 1));
}

// Any " = " may part a name from its value: each parting gives the same line again.
void LogicalBlockReader::readGlobalProperties(const PtfFrame::Block& block, PtfModel::LogicalBlock& part)
{
    // Without lines between the part line and the header, globalProperties stays unset, which
    // differs from a list that is empty.
    if (block.globalsEnd == block.partLine + 1) {
        return;
    }
    part.globalProperties.emplace();
    for (std::size_t i = block.partLine + 1; i < block.globalsEnd; ++i) {
        const std::string_view line = lines.at(i);
        // The last byte is left out of the search, so that the blank ending the line cannot also
        // be the one ending " = ". For "A = 5 " equals is 1 and the value has 6 - 1 - 4 = 1 byte;
        // "A = " has no match and is noted.
        const std::size_t equals = line.empty() ? std::string_view::npos : line.substr(0, line.size() - 1).find(" = ");
        if (equals == std::string_view::npos || line.back() != ' ') {
            note(i, 0, "a global property line is NAME, \" = \", VALUE and a blank");
            // The whole line is kept as the name with an empty value, so its text is not lost.
            part.globalProperties->emplace_back(std::string(line), std::string());
            continue;
        }
        part.globalProperties->emplace_back(std::string(line.substr(0, equals)),
                                            std::string(line.substr(equals + 3, line.size() - equals - 4)));
    }
}

void LogicalBlockReader::readHeader(std::size_t index, PtfModel::LogicalBlock& part)
{
    // The header is read with a copy, since PtfHeaderLine::read may set the delimiter in the marks
    // it is given; the rows must be read with the reader's own.
    PtfModel::Marks known = marks;
    PtfHeaderLine::Reading header = PtfHeaderLine::read(lines.at(index), known, true);
    if (header.problem) {
        // The header reader sees only the text of the line, so the line's index is filled in here
        // for the place in the error.
        header.problem->line = index;
        fail(index, *header.problem);
    }
    // Key columns come first in widths and injected ones follow; keepRow and measured use the same
    // numbering, so injected column j stands at keys + j.
    for (PtfHeaderLine::KeyEntry& entry : header.keys) {
        part.widths.emplace_back().padsToWidthPlusOne(entry.length, entry.padding);
        part.keys.push_back(std::move(entry.heading));
    }
    for (PtfHeaderLine::InjectedEntry& entry : header.injected) {
        part.widths.emplace_back().padsToWidthPlusOne(entry.nameLength, entry.padding);
        part.injected.push_back(std::move(entry.name));
    }
}

// A row whose comment end only the last key column's width tells, while no line before it has
// pinned that width, is read again after all others.
void LogicalBlockReader::readRows(const PtfFrame::Block& block, PtfModel::LogicalBlock& part)
{
    part.measured.assign(part.keys.size() + part.injected.size(), 0);
    // Rows begin two lines below the header. rowsEnd must not be less than that, or the unsigned
    // differences given to reserve wrap around.
    const std::size_t first = block.headerLine + 2;
    part.firstRowLine = first;
    part.rows.reserve(block.rowsEnd - first);
    part.pairs.reserve(block.rowsEnd - first);
    PtfPartRow row(marks, part.keys.size(), part.injected.size());
    std::vector<std::size_t> deferred;
    for (std::size_t i = first; i < block.rowsEnd; ++i) {
        // Every line gets its row and its pairs entry before it is read, whatever the outcome, so
        // that row r always belongs to line first + r. The second pass relies on this to find a
        // deferred line again.
        const std::size_t rowIndex = part.rows.size();
        part.rows.emplace_back();
        part.pairs.emplace_back();
        // The evidence is fetched anew for each line, since every row kept before may have added
        // to it.
        switch (row.read(lines.at(i), lastKeyEvidence(part), true)) {
        case PtfPartRow::Outcome::Read:
            keepRow(row, rowIndex, part);
            break;
        case PtfPartRow::Outcome::Deferred:
            deferred.push_back(rowIndex);
            break;
        case PtfPartRow::Outcome::Failed:
            keepUnreadRow(i, row.problem(), rowIndex, part);
            break;
        }
    }
    // No further deferral is asked for here, and any outcome but Read counts as a failure. As
    // these rows are kept last, names that only they use are numbered after those of later lines,
    // and their pairs stand at the end of pairNames.
    for (const std::size_t rowIndex : deferred) {
        const std::size_t i = first + rowIndex;
        if (row.read(lines.at(i), lastKeyEvidence(part), false) == PtfPartRow::Outcome::Read) {
            keepRow(row, rowIndex, part);
        } else {
            keepUnreadRow(i, row.problem(), rowIndex, part);
        }
    }
}

// Cells: nothing in column 0, the comment, the key texts, the injected texts, the additional values;
// with room for a column of each additional name, which the table will have at least.
void LogicalBlockReader::keepRow(const PtfPartRow& row, std::size_t rowIndex, PtfModel::LogicalBlock& part)
{
    const std::size_t keys = part.keys.size();
    Job::Row& cells = part.rows[rowIndex];
    cells.reserve(2 + keys + part.injected.size() + std::max(names.size(), row.additionalPairs().size()));
    cells.emplace_back();
    cells.emplace_back(row.commentText() ? *row.commentText() : std::string_view());
    for (const std::string_view text : row.keyTexts()) {
        cells.emplace_back(text);
    }
    for (const std::string_view text : row.injectedTexts()) {
        cells.emplace_back(text);
    }
    const std::vector<PtfPartRow::Measure>& keyMeasures = row.keyMeasures();
    // The last key column is padded to one more than its width, the other columns to the width
    // itself. For those others the measured width is the length less the separation plus three:
    // length 6 with a separation of one character gives 6 - 1 + 3 = 8.
    for (std::size_t k = 0; k < keyMeasures.size(); ++k) {
        if (k + 1 == keys) {
            part.widths[k].padsToWidthPlusOne(keyMeasures[k].length, keyMeasures[k].padding);
            measure(part, k, lastKeyMeasure(row.keyTexts().back(), row.commentText()));
        } else {
            part.widths[k].padsToWidth(keyMeasures[k].length, keyMeasures[k].padding);
            measure(part, k, keyMeasures[k].length - separationLength + measuredExtra);
        }
    }
    const std::vector<PtfPartRow::Measure>& injectedMeasures = row.injectedMeasures();
    for (std::size_t j = 0; j < injectedMeasures.size(); ++j) {
        part.widths[keys + j].padsToWidth(injectedMeasures[j].length, injectedMeasures[j].padding);
        measure(part, keys + j, injectedMeasures[j].length - separationLength + measuredExtra);
    }
    // Start and count are taken before the names are added: with 4 entries in pairNames and 2
    // pairs in the row they are 4 and 2. The values follow in the row's own order, so pairNames is
    // needed to tell which additional column each belongs to.
    part.pairs[rowIndex] = PtfModel::Pairs{part.pairNames.size(), row.additionalPairs().size()};
    for (const auto& [name, value] : row.additionalPairs()) {
        part.pairNames.push_back(additionalName(name));
        cells.emplace_back(value);
    }
}

// The line itself goes into column 0, which the writer never reads, so that nothing of it is lost.
void LogicalBlockReader::keepUnreadRow(std::size_t index, const PtfModel::Problem& problem, std::size_t rowIndex,
                                       PtfModel::LogicalBlock& part)
{
    // An unclosed text ends the whole read; any other problem costs only this row.
    if (problem.unclosed) {
        fail(index, problem);
    }
    note(index, problem.byteInLine, problem.text);
    Job::Row& cells = part.rows[rowIndex];
    cells.assign(2 + part.keys.size() + part.injected.size(), std::string());
    cells[0] = std::string(lines.at(index));
    // The row still counts as one of empty texts: with two key columns and one injected column it
    // measures 3, 6 and 3.
    for (std::size_t c = 0; c < part.keys.size() + part.injected.size(); ++c) {
        measure(part, c, c + 1 == part.keys.size() ? lastKeyMeasure(std::string_view(), std::nullopt) : measuredExtra);
    }
}

// The measuring pass adds three characters to every text, and to the last key column's the
// comment with "(~" and ")".
long long LogicalBlockReader::lastKeyMeasure(std::string_view key, const std::optional<std::string_view>& comment)
{
    // The second three characters are added even without a comment: key "AB" gives 2 + 6 = 8, and
    // with comment "x" 9.
    const std::size_t commentLength = comment ? CharacterCount::of(*comment) : 0;
    return static_cast<long long>(CharacterCount::of(key) + commentLength) + 2 * measuredExtra;
}

void LogicalBlockReader::measure(PtfModel::LogicalBlock& part, std::size_t column, long long measuredWidth)
{
    part.measured[column] = std::max(part.measured[column], measuredWidth);
}

const WidthEvidence* LogicalBlockReader::lastKeyEvidence(const PtfModel::LogicalBlock& part) const
{
    // Null for a block without key columns, where the index would wrap around. The pointer leads
    // into part.widths, which must not grow while it is in use; readHeader has added all columns
    // by then.
    return part.keys.empty() ? nullptr : &part.widths[part.keys.size() - 1];
}

// Gives a name the same index each time it occurs: A, B, A yield 0, 1, 0.
std::size_t LogicalBlockReader::additionalName(std::string_view name)
{
    const auto found = nameIndex.find(name);
    if (found != nameIndex.end()) {
        return found->second;
    }
    names.emplace_back(name);
    nameIndex.emplace(names.back(), names.size() - 1);
    return names.size() - 1;
}

void LogicalBlockReader::note(std::size_t index, std::size_t byteInLine, const std::string& text)
{
    problems.push_back(PtfModel::Problem{index, byteInLine, text});
}

// Never returns, and callers rely on it: readPartLine would otherwise compute a name length below
// zero.
void LogicalBlockReader::fail(std::size_t index, const PtfModel::Problem& problem) const
{
    throw JobError(lines.place(fileName, index, problem.byteInLine), problem.text);
}
