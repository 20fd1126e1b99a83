#include "LogicalPartBuilder.h"

#include <algorithm>
#include <utility>

#include "AdditionalColumns.h"
#include "CsvTableWriter.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "NamedForm.h"
#include "NamedTable.h"
#include "PtfLayout.h"
#include "PtfSyntax.h"
#include "TwoPieces.h"
#include "Utf8.h"

namespace scrivix::read {

using csv::CsvTableWriter;
using job::Job;
using ptf::CellRows;
using ptf::PtfModel;
using ptf::WidthEvidence;

namespace {

using PtfLayout::columnWidth;
using PtfLayout::longerCell;
using PtfLayout::shortestCell;

// The width that an empty cell asks for, and an empty last key cell of a part row with an empty
// comment. A measure grows with the cell's length one for one, so a cell of a width less these
// characters asks for that width.
constexpr long long kNarrowest = columnWidth(0LL);
constexpr long long kNarrowestLastKey = columnWidth(PtfLayout::lastKeyMeasure(0LL, 0LL));

long long lengthOf(std::string_view text) { return static_cast<long long>(base::characterCount(text)); }

std::string filler(long long length) { return std::string(length > 0 ? static_cast<std::size_t>(length) : 0, '-'); }

}  // namespace

LogicalPartBuilder::LogicalPartBuilder(PtfModel::LogicalBlock&& block, const PtfModel::Marks& marks,
                                       std::vector<PtfModel::Problem>& problems, std::size_t piece)
    : block(std::move(block)), problems(problems), piece(piece),
      separationLength(static_cast<long long>(base::characterCount(marks.separation))), keys(this->block.keys.size()),
      injected(this->block.injected.size())
{
}

LogicalPartBuilder::Built LogicalPartBuilder::build()
{
    placeAdditionalValues();
    makeHeaderCells();
    measure();
    findSectionsWithoutWidth();
    keepCommentsFromClearing();
    chooseWidths();
    addFillers();
    Job::LogicalPart part;
    part.name = block.name;
    part.globalProperties = std::move(block.globalProperties);
    part.keyColumns = rangeOf(2, keys, keysInNegativeColumns);
    part.injectedColumns = rangeOf(2 + keys, injected, injectedInNegativeColumns);
    part.additionalColumns = rangeOf(2 + keys + injected, additionalNames.size(), false);
    part.firstPartRow = fillerRow ? 4 : 3;
    // The base library's table, of the plain layout, for the check; the CSV text of the named form
    // comes from the same rows later, for the reading chosen alone.
    headRows = headerRows();
    {
        const job::NamedForm form(part, headRows, holdsLineTexts());
        part.named = form.columns();
        namedHeader = form.header();
        namedLayout = form.layoutColumns();
    }
    part.table = tableOf(headRows);
    freeRows();
    return Built{std::move(part), widened, delimited, delimitedWidened};
}

// All but what the CSV text is made with goes: a file of many small parts keeps a builder for each
// until the reading is chosen.
void LogicalPartBuilder::freeRows()
{
    headRowCount = headRows.size();
    block = PtfModel::LogicalBlock();
    additional.reset();
    for (std::vector<std::string>* texts :
         {&additionalNames, &keyNameCells, &keyDefaultCells, &injectedNameCells, &injectedFillers}) {
        std::vector<std::string>().swap(*texts);
    }
    std::vector<long long>().swap(measured);
    std::vector<long long>().swap(widths);
    Job::Rows().swap(headRows);
    fillerRow.reset();
}

// The named table: its first row names the columns, and every further row is a part row, its cells
// in the columns' order, as the base library's table holds them after the rows before the part rows.
std::string LogicalPartBuilder::csv(const LBTableEx& table) const
{
    const std::vector<std::size_t>& layout = namedLayout;
    const auto first = static_cast<unsigned int>(headRowCount);
    const unsigned int rows = table.getRowCount();
    const auto rowsOf = [&](CsvTableWriter& text, unsigned int from, unsigned int to) {
        LBString cell;
        for (unsigned int r = from; r < to; ++r) {
            text.addRow(layout.size(), [&](std::size_t c) {
                table.getCell(r, static_cast<int>(layout[c]), cell);
                return std::string_view(cell.getChar(), cell.getByteLength());
            });
        }
    };
    const std::size_t expected = textBytes + (rows + 1) * (layout.size() + 2);
    const unsigned int partRows = rows > first ? rows - first : 0;
    if (partRows < piece) {
        CsvTableWriter text(expected);
        text.addRow(namedHeader);
        rowsOf(text, first, rows);
        return text.text();
    }
    // A large table's text in two pieces at once, joined in order.
    const unsigned int middle = first + partRows / 2;
    CsvTableWriter text(expected);
    CsvTableWriter second(expected / 2);
    text.addRow(namedHeader);
    base::readInTwoPieces([&] { rowsOf(text, first, middle); }, [&] { rowsOf(second, middle, rows); }, [] {});
    std::string joined = text.text();
    joined += second.text();
    return joined;
}

// Each row is laid out anew: its cells up to the injected ones as they are, then one cell for each
// additional column, each value in the column that the layout gives it.
void LogicalPartBuilder::placeAdditionalValues()
{
    additional = std::make_unique<AdditionalColumns>(block.additionalNames.size());
    const std::size_t rows = block.rows.rowCount();
    for (std::size_t r = 0; r < rows; ++r) {
        additional->add(block.pairNames.data() + block.pairs[r].first, block.pairs[r].count);
    }
    for (const std::size_t name : additional->names()) {
        additionalNames.push_back(block.additionalNames[name]);
    }
    columns = 2 + keys + injected + additionalNames.size();
    std::vector<std::size_t> placed;
    for (std::size_t r = 0; r < rows; ++r) {
        const PtfModel::Pairs pairs = block.pairs[r];
        additional->place(block.pairNames.data() + pairs.first, pairs.count, placed);
        if (std::find(placed.begin(), placed.end(), std::string::npos) != placed.end()) {
            problems.push_back(PtfModel::Problem{lineOfRow(r), 0,
                                                 "more additional properties than the " +
                                                     std::to_string(AdditionalColumns::kMostColumns) +
                                                     " columns of a job's column range can hold"});
        }
    }
}

// A part row in the table's columns: its cells up to the injected ones as the row holds them, then
// each additional value in the column that the layout gives it. The rows keep their cells in the
// line's order, so that no second copy of every row's places is made.
void LogicalPartBuilder::rowCells(std::size_t row, std::vector<std::string_view>& cells,
                                  std::vector<std::size_t>& placed) const
{
    const std::size_t firstAdditional = 2 + keys + injected;
    cells.assign(columns, std::string_view());
    for (std::size_t c = 0; c < firstAdditional; ++c) {
        cells[c] = block.rows.cell(row, c);
    }
    const PtfModel::Pairs pairs = block.pairs[row];
    additional->place(block.pairNames.data() + pairs.first, pairs.count, placed);
    for (std::size_t p = 0; p < pairs.count; ++p) {
        if (placed[p] != std::string::npos) {
            cells[firstAdditional + placed[p]] = block.rows.cell(row, firstAdditional + p);
        }
    }
}

void LogicalPartBuilder::makeHeaderCells()
{
    for (const PtfModel::KeyHeading& heading : block.keys) {
        keyNameCells.push_back(shortestCell(heading.name));
        keyDefaultCells.push_back(shortestCell(heading.defaultValue));
    }
    for (const std::string& name : block.injected) {
        injectedNameCells.push_back(shortestCell(name));
    }
}

// The reader measured the texts the part rows show; a text that quotes enclose needs a cell two
// characters longer, measured here, and so do the header rows.
void LogicalPartBuilder::measure()
{
    measured = std::move(block.measured);
    for (std::size_t r = 0; r < block.rows.rowCount(); ++r) {
        for (std::size_t c = 0; c < keys + injected; ++c) {
            const std::string_view cell = block.rows.cell(r, 2 + c);
            if (PtfLayout::shownText(cell) != cell) {
                block.rows.setCell(r, 2 + c, shortestCell(cell));
                widen(c, c < keys ? keyRowMeasure(c, r) : columnWidth(lengthOf(block.rows.cell(r, 2 + c))));
            }
        }
    }
    for (std::size_t k = 0; k < keys; ++k) {
        widen(k, keyHeaderMeasure(k));
    }
    for (std::size_t j = 0; j < injected; ++j) {
        widen(keys + j, columnWidth(lengthOf(injectedNameCells[j])));
        widen(keys + j, kNarrowest);  // rows 1 and 2, empty
    }
}

void LogicalPartBuilder::widen(std::size_t column, long long measuredWidth)
{
    measured[column] = std::max(measured[column], measuredWidth);
}

std::size_t LogicalPartBuilder::lineOfRow(std::size_t row) const
{
    return block.rowLines.empty() ? block.firstRowLine + row : block.rowLines[row];
}

long long LogicalPartBuilder::keyRowMeasure(std::size_t key, std::size_t row) const
{
    const long long cell = lengthOf(block.rows.cell(row, 2 + key));
    return columnWidth(key + 1 == keys ? PtfLayout::lastKeyMeasure(cell, lengthOf(block.rows.cell(row, 1))) : cell);
}

long long LogicalPartBuilder::keyHeaderMeasure(std::size_t key) const
{
    const bool optional = block.keys[key].optional;
    return columnWidth(PtfLayout::keyNameMeasure(lengthOf(keyNameCells[key]), optional,
                                                 optional ? lengthOf(keyDefaultCells[key]) : 0));
}

// The writer empties a comment that repeats the row's generated name. A comment that the line shows
// did not repeat it in the table it came from, so a key cell there was longer than the shortest one
// that shows its text: the same lengthening, within the column's width, keeps the comment.
void LogicalPartBuilder::keepCommentsFromClearing()
{
    if (keys == 0 || keysInNegativeColumns) {
        return;
    }
    for (std::size_t r = 0; r < block.rows.rowCount(); ++r) {
        if (!block.rows.cell(r, 1).empty() && generatedNameEquals(r)) {
            lengthenOneKey(r);
        }
    }
}

// The name is made only for a comment of its length, in bytes here: its joining characters are one
// byte each.
bool LogicalPartBuilder::generatedNameEquals(std::size_t row) const
{
    const std::string_view comment = block.rows.cell(row, 1);
    std::size_t length = block.name.size();
    for (std::size_t k = 0; k < keys; ++k) {
        length = PtfLayout::rowNameLength(length, block.rows.cell(row, 2 + k).size());
    }
    if (length != comment.size()) {
        return false;
    }
    std::string name;
    PtfLayout::appendRowName(name, block.name, keys, [&](std::size_t k) { return block.rows.cell(row, 2 + k); });
    return PtfLayout::repeatsRowName(comment, name);
}

void LogicalPartBuilder::lengthenOneKey(std::size_t row)
{
    std::optional<std::size_t> beyondItsWidth;
    for (std::size_t k = keys; k-- > 0;) {
        const std::string shorter(block.rows.cell(row, 2 + k));
        const std::optional<std::string> longer = longerCell(shorter);
        if (!longer) {
            continue;
        }
        block.rows.setCell(row, 2 + k, *longer);
        const long long limit = limitOf(k);
        if (limit == kUnbounded || keyRowMeasure(k, row) <= limit) {
            widen(k, keyRowMeasure(k, row));
            return;
        }
        block.rows.setCell(row, 2 + k, shorter);
        beyondItsWidth = beyondItsWidth ? beyondItsWidth : k;
    }
    // No column has room: the comment is kept all the same, and the widened column shows.
    if (beyondItsWidth) {
        const std::string shorter(block.rows.cell(row, 2 + *beyondItsWidth));
        block.rows.setCell(row, 2 + *beyondItsWidth, *longerCell(shorter));
        widen(*beyondItsWidth, keyRowMeasure(*beyondItsWidth, row));
    }
}

long long LogicalPartBuilder::limitOf(std::size_t column) const
{
    const WidthEvidence& evidence = block.widths[column];
    if (evidence.pinned()) {
        return *evidence.pinned();
    }
    return evidence.bound() ? *evidence.bound() : kUnbounded;
}

// A pinned width is taken; a column whose entries all fill their room takes the width its cells
// measure, which is below every bound when the block came from the writer.
void LogicalPartBuilder::chooseWidths()
{
    widths.resize(keys + injected);
    for (std::size_t c = 0; c < keys + injected; ++c) {
        const std::optional<long long> pinned = block.widths[c].pinned();
        widths[c] = pinned ? std::max(*pinned, measured[c]) : measured[c];
    }
}

void LogicalPartBuilder::findSectionsWithoutWidth()
{
    keysInNegativeColumns = sectionHasNoWidth(0, keys, true);
    injectedInNegativeColumns = sectionHasNoWidth(keys, injected, false);
}

// A section comes from negative columns, which read as empty and have no width, when none of its
// entries shows padding or a text, and some entry is narrower than a column of the table can be
// (its cells measure at least 3, and the last key column's 6 with the marks of the comment).
bool LogicalPartBuilder::sectionHasNoWidth(std::size_t first, std::size_t count, bool keySection) const
{
    bool narrowerThanAColumn = false;
    for (std::size_t c = first; c < first + count; ++c) {
        const WidthEvidence& evidence = block.widths[c];
        const std::size_t i = c - first;
        const bool textShown =
            keySection ? !block.keys[i].name.empty() || block.keys[i].optional : !block.injected[i].empty();
        if (evidence.pinned() || textShown) {
            return false;
        }
        narrowerThanAColumn = narrowerThanAColumn || (evidence.bound() && *evidence.bound() < measured[c]);
    }
    for (std::size_t r = 0; r < block.rows.rowCount() && narrowerThanAColumn; ++r) {
        for (std::size_t c = first; c < first + count; ++c) {
            if (!block.rows.cell(r, 2 + c).empty()) {
                return false;
            }
        }
    }
    return narrowerThanAColumn;
}

void LogicalPartBuilder::addFillers()
{
    injectedFillers.assign(injected, std::string());
    for (std::size_t j = 0; j < injected && !injectedInNegativeColumns; ++j) {
        if (widths[keys + j] > measured[keys + j]) {
            injectedFillers[j] = filler(widths[keys + j] - kNarrowest);
            ++widened;
            delimitedWidened += j + 1 < injected ? 1 : 0;
        }
    }
    bool keysNeedFilling = false;
    for (std::size_t k = 0; k < keys && !keysInNegativeColumns; ++k) {
        if (widths[k] > measured[k]) {
            keysNeedFilling = true;
            ++widened;
            delimitedWidened += k + 1 < keys ? 1 : 0;
        }
    }
    delimited = (keys > 1 ? keys - 1 : 0) + (injected > 1 ? injected - 1 : 0);
    if (!keysNeedFilling) {
        return;
    }
    // A filler row measures every key column, the last one with the marks of an empty comment.
    if (widths[keys - 1] >= kNarrowestLastKey) {
        addKeyFillerRow();
        return;
    }
    for (std::size_t k = 0; k < keys; ++k) {
        if (widths[k] > measured[k]) {
            quoteHeaderCells(k);
        }
    }
}

void LogicalPartBuilder::addKeyFillerRow()
{
    fillerRow.emplace(columns);
    (*fillerRow)[0] = job::NamedTable::kFillerRowMark;
    for (std::size_t k = 0; k < keys; ++k) {
        if (widths[k] > measured[k]) {
            (*fillerRow)[2 + k] = filler(widths[k] - (k + 1 == keys ? kNarrowestLastKey : kNarrowest));
        }
    }
}

// Without part rows the header cells alone measure a key column: each quote pair that the writer
// strips from the name or the default adds two characters.
void LogicalPartBuilder::quoteHeaderCells(std::size_t key)
{
    const long long missing = widths[key] - keyHeaderMeasure(key);
    if (measured[key] != keyHeaderMeasure(key) || missing % 2 != 0) {
        return;
    }
    for (long long pairs = missing / 2; pairs > 0; --pairs) {
        std::optional<std::string> longer = longerCell(keyNameCells[key]);
        if (!longer && block.keys[key].optional) {
            longer = longerCell(keyDefaultCells[key]);
            if (longer) {
                keyDefaultCells[key] = std::move(*longer);
                continue;
            }
        }
        if (!longer) {
            return;
        }
        keyNameCells[key] = std::move(*longer);
    }
    measured[key] = keyHeaderMeasure(key);
}

// Rows 0 to 2 (names; defaults of optional key properties and the injected fillers; optional
// marks), and the filler row if any: the rows before the part rows.
Job::Rows LogicalPartBuilder::headerRows()
{
    Job::Rows rows;
    Job::Row names(columns);
    Job::Row defaults(columns);
    Job::Row marks(columns);
    for (std::size_t k = 0; k < keys; ++k) {
        names[2 + k] = keyNameCells[k];
        if (block.keys[k].optional) {
            defaults[2 + k] = keyDefaultCells[k];
            marks[2 + k] = PtfSyntax::kOptionalMark;
        }
    }
    for (std::size_t j = 0; j < injected; ++j) {
        names[2 + keys + j] = injectedNameCells[j];
        defaults[2 + keys + j] = injectedFillers[j];
    }
    for (std::size_t a = 0; a < additionalNames.size(); ++a) {
        names[2 + keys + injected + a] = additionalNames[a];
    }
    rows.push_back(std::move(names));
    rows.push_back(std::move(defaults));
    rows.push_back(std::move(marks));
    if (fillerRow) {
        rows.push_back(std::move(*fillerRow));
    }
    return rows;
}

// Whether a part row holds a line that could not be split, in column 0.
bool LogicalPartBuilder::holdsLineTexts() const
{
    for (std::size_t r = 0; r < block.rows.rowCount(); ++r) {
        if (!block.rows.cell(r, 0).empty()) {
            return true;
        }
    }
    return false;
}

// The header rows, then the part rows, whose cells go over one by one.
// A large table is made in two pieces at once, the second moved onto the first's end.
Job::Table LogicalPartBuilder::tableOf(const Job::Rows& head)
{
    auto table = std::make_unique<LBTableEx>();
    const std::size_t partRows = block.rows.rowCount();
    textBytes = block.rows.textBytes();
    const std::size_t middle = partRows >= piece ? partRows / 2 : partRows;
    const std::size_t firstRows = head.size() + middle;
    table->reserve(firstRows, firstRows * columns, textBytes * middle / (partRows == 0 ? 1 : partRows));
    for (const Job::Row& row : head) {
        table->addRow();
        for (const std::string& cell : row) {
            table->addCell(cell.data(), cell.size());
        }
    }
    if (middle == partRows) {
        addRows(*table, 0, partRows);
        return table;
    }
    LBTableEx second;
    second.reserve(partRows - middle, (partRows - middle) * columns, textBytes - textBytes * middle / partRows);
    base::readInTwoPieces([&] { addRows(*table, 0, middle); }, [&] { addRows(second, middle, partRows); }, [] {});
    table->appendRows(second);
    return table;
}

void LogicalPartBuilder::addRows(LBTableEx& table, std::size_t first, std::size_t end) const
{
    std::vector<std::string_view> cells;
    std::vector<std::size_t> placed;
    for (std::size_t r = first; r < end; ++r) {
        table.addRow();
        rowCells(r, cells, placed);
        for (const std::string_view cell : cells) {
            table.addCell(cell.data(), cell.size());
        }
    }
}

std::optional<Job::ColumnRange> LogicalPartBuilder::rangeOf(std::size_t first, std::size_t count, bool negative) const
{
    if (count == 0) {
        return std::nullopt;
    }
    if (negative) {
        return Job::ColumnRange{-static_cast<int>(count), -1};
    }
    return Job::ColumnRange{static_cast<int>(first), static_cast<int>(first + count - 1)};
}

}  // namespace scrivix::read
