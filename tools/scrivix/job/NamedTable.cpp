/*
 * Rearranges a table with named columns into the plain layout, where a column's position gives its
 * meaning. build() drives the steps: findColumns matches the job's names with the first row and
 * fills header, sources and unreadColumns, which the later steps read; headerRows makes the rows
 * before the part rows; copyPartRows then copies the cells through sources. The order of names()
 * ties the job's names, their places for faults and the columns found together by index. Faults in
 * the names throw, while text that would be lost becomes a warning.
 */
#include "NamedTable.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

#include "LBString.h"
#include "LBTableEx.h"
#include "PtfLayout.h"
#include "ToolError.h"

namespace scrivix::job {

using base::ToolError;

namespace {

constexpr std::size_t kUnreadColumn = 0;
constexpr std::size_t kCommentColumn = 1;
constexpr std::size_t kFirstPropertyColumn = 2;

// A range outside the table sets the count by its own ends, both included, in place of the number
// of named properties; the later sections are placed by this count.
std::size_t countOf(const std::optional<Job::ColumnRange>& outside, std::size_t named)
{
    return outside ? static_cast<std::size_t>(static_cast<long long>(outside->end) - outside->start + 1) : named;
}

// The view points into the cell's own buffer, so it must be used or copied before the same
// LBString is filled again.
std::string_view textOf(const LBString& cell) { return std::string_view(cell.getChar(), cell.getByteLength()); }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A name that is set but empty still wins over the column: the property shown as "(key 1)" for an
// empty name cell gets its empty cell back.
std::string nameOf(const Job::NamedProperty& property) { return property.name ? *property.name : property.column; }

// Inverse of countOf for columns inside the table: first 2 and count 3 give 2 to 4. A count of 0
// has no last column, so it gives no range.
std::optional<Job::ColumnRange> rangeOf(const std::optional<Job::ColumnRange>& outside, std::size_t first,
                                        std::size_t count)
{
    if (outside) {
        return outside;
    }
    if (count == 0) {
        return std::nullopt;
    }
    return Job::ColumnRange{static_cast<int>(first), static_cast<int>(first + count - 1)};
}

}  // namespace

// The object keeps a reference to the job's columns, not a copy, so they must outlive it.
// layoutColumns is computed from the two counts, which must therefore stay declared before it in
// the class. Two keys, one injected and one additional column give 2 + 2 + 1 + 1 = 6.
NamedTable::NamedTable(const Job::NamedColumns& columns, NamePlaces namePlaces)
    : columns(columns), namePlaces(std::move(namePlaces)), keyCount(countOf(columns.keysOutside, columns.keys.size())),
      injectedCount(countOf(columns.injectedOutside, columns.injected.size())),
      layoutColumns(kFirstPropertyColumn + keyCount + injectedCount + columns.additional.size()),
      keyFillers(std::any_of(columns.keys.begin(), columns.keys.end(),
                             [](const Job::NamedProperty& key) { return key.width.has_value(); }))
{
}

// findColumns uses up its results in this same order, and namePlaces is indexed by it, so a change
// of order here must be made in both as well.
std::vector<std::string> NamedTable::names() const
{
    std::vector<std::string> all;
    for (const std::vector<Job::NamedProperty>* section : {&columns.keys, &columns.injected, &columns.additional}) {
        for (const Job::NamedProperty& property : *section) {
            all.push_back(property.column);
        }
    }
    for (const std::optional<std::string>* column : {&columns.comment, &columns.line}) {
        if (*column) {
            all.push_back(**column);
        }
    }
    return all;
}

void NamedTable::build(const LBTableEx& source, std::size_t widest, const CellPlaces& places, Job::LogicalPart& part,
                       std::vector<std::string>& warnings)
{
    // Must come first: the steps below read what it fills. It also throws before any warning is
    // added or part is changed, so a fault in the names leaves both as they were.
    findColumns(source, widest, places);
    warnOfOtherColumns(source, places, warnings);
    auto table = std::make_unique<LBTableEx>();
    const Job::Rows head = headerRows();
    // The first row holds names and is no part row; the test keeps an empty table from wrapping
    // the unsigned count below 0.
    const std::size_t partRows = source.getRowCount() > 0 ? source.getRowCount() - 1 : 0;
    table->reserve(head.size() + partRows, (head.size() + partRows) * layoutColumns, 0);
    for (const Job::Row& row : head) {
        table->addRow();
        for (const std::string& cell : row) {
            table->addCell(cell.data(), cell.size());
        }
    }
    copyPartRows(source, places, *table, warnings);
    // The part is changed only after all rows are copied; its ranges and first part row describe
    // this new table and must be set together with it.
    part.table = std::move(table);
    part.keyColumns = rangeOf(columns.keysOutside, kFirstPropertyColumn, keyCount);
    part.injectedColumns = rangeOf(columns.injectedOutside, kFirstPropertyColumn + keyCount, injectedCount);
    part.additionalColumns =
        rangeOf(std::nullopt, kFirstPropertyColumn + keyCount + injectedCount, columns.additional.size());
    part.firstPartRow = static_cast<int>(head.size());
}

// Before build() has run, sources is empty and the answer is npos for any column.
std::size_t NamedTable::sourceColumnOf(std::size_t column) const
{
    return column < sources.size() ? sources[column] : npos;
}

// Each name the job gives stands for one column of the first row; every other column is unread.
void NamedTable::findColumns(const LBTableEx& source, std::size_t widest, const CellPlaces& places)
{
    LBString cell;
    header.clear();
    // A source without rows leaves header empty, so the first name the job gives is then reported
    // as missing.
    for (std::size_t c = 0; c < (source.getRowCount() > 0 ? widest : 0); ++c) {
        source.getCell(0, static_cast<int>(c), cell);
        header.emplace_back(textOf(cell));
    }
    const std::vector<std::string> used = names();
    // Maps a name to its index in used, so that a repeated name can be reported with both of its
    // places.
    std::unordered_map<std::string, std::size_t> useOf;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const auto [first, fresh] = useOf.emplace(used[i], i);
        if (!fresh) {
            throw ToolError(namePlaces[i],
                            "the column " + quoted(used[i]) + " is named already, at " + namePlaces[first->second]);
        }
    }
    // emplace keeps the leftmost column of a name. A repeated name is a fault only if the job uses
    // it: with the first row A, B, A, a job that names A fails, while one that names only B goes
    // on with both A columns unread. Empty cells are left out, so an empty name in the job finds
    // nothing.
    std::unordered_map<std::string, std::size_t> columnOf;
    for (std::size_t c = 0; c < header.size(); ++c) {
        if (header[c].empty()) {
            continue;
        }
        const auto [first, fresh] = columnOf.emplace(header[c], c);
        if (!fresh && useOf.count(header[c]) != 0) {
            throw ToolError(places.ofCell(0, c), "a second column " + quoted(header[c]) + " (the first is column " +
                                                     std::to_string(first->second + 1) +
                                                     "): the job names it, and a name stands for one column");
        }
    }
    std::vector<std::size_t> found(used.size());
    for (std::size_t i = 0; i < used.size(); ++i) {
        const auto column = columnOf.find(used[i]);
        if (column == columnOf.end()) {
            std::string problem = "the first row of " + places.tableName() + " names no column " + quoted(used[i]);
            // A separator inside a name cell suggests that the file was split at the wrong
            // character. The hint is given for tables from a file only, and the semicolon is tried
            // before the tab.
            for (const char other : {';', '\t'}) {
                const bool separated = std::any_of(header.begin(), header.end(), [other](const std::string& name) {
                    return name.find(other) != std::string::npos;
                });
                if (separated && places.fromFile()) {
                    problem += std::string(" (fields separated by ") + (other == ';' ? "';'" : "tabs") +
                               "? \"tableSeparator\": " + (other == ';' ? "\";\"" : "\"\\t\"") +
                               " in the job reads such a table)";
                    break;
                }
            }
            throw ToolError(namePlaces[i], problem);
        }
        found[i] = column->second;
    }
    // Layout columns that get no source stay npos and are written empty. Example: the first row C,
    // K, comment with the key K and the additional column C gives found = 1, 0, 2 and sources =
    // npos, 2, 1, 0. The calls of place and the two tests after them share the index i, so their
    // order must be that of names().
    sources.assign(layoutColumns, npos);
    std::size_t i = 0;
    const auto place = [&](std::size_t first, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) {
            sources[first + k] = found[i++];
        }
    };
    place(kFirstPropertyColumn, columns.keys.size());
    place(kFirstPropertyColumn + keyCount, columns.injected.size());
    place(kFirstPropertyColumn + keyCount + injectedCount, columns.additional.size());
    if (columns.comment) {
        sources[kCommentColumn] = found[i++];
    }
    if (columns.line) {
        sources[kUnreadColumn] = found[i++];
    }
    // The column of the lines is among those found, so it is not listed here, though the writer
    // does not read it; unreadColumnWithText adds it for its own search.
    unreadColumns.clear();
    for (std::size_t c = 0; c < header.size(); ++c) {
        if (std::find(found.begin(), found.end(), c) == found.end()) {
            unreadColumns.push_back(c);
        }
    }
}

// A named column is named; a column without a name only where it holds text, since a spreadsheet
// keeps the empty columns that were inserted.
void NamedTable::warnOfOtherColumns(const LBTableEx& source, const CellPlaces& places,
                                    std::vector<std::string>& warnings)
{
    LBString cell;
    for (const std::size_t c : unreadColumns) {
        if (!header[c].empty()) {
            warnings.push_back(places.ofCell(0, c) + ": the job names no column " + quoted(header[c]) +
                               ": its cells are not written");
            continue;
        }
        // The first cell with text is enough: the search stops there, so a column gives one
        // warning however many cells it fills.
        for (std::size_t r = 1; r < source.getRowCount(); ++r) {
            source.getCell(static_cast<unsigned int>(r), static_cast<int>(c), cell);
            if (cell.getByteLength() > 0) {
                warnings.push_back(places.ofCell(r, c) + ": a column without a name holds text: its cells are not "
                                                         "written");
                break;
            }
        }
    }
}

// Rows 0 to 2 of the plain layout, and the row of the key columns' widths where one has a width: a
// cell of "-" that the measuring pass makes as wide as asked, the last key column's with the marks
// of an empty comment.
Job::Rows NamedTable::headerRows() const
{
    Job::Rows rows(3, Job::Row(layoutColumns));
    // A width less these characters is what a filler cell holds.
    constexpr long long narrowest = PtfLayout::columnWidth(0LL);
    // The last key column has its own least width, because NamedForm measured it together with an
    // empty comment. Subtracting the wrong one of the two would change the width when the table is
    // read again.
    constexpr long long narrowestLastKey = PtfLayout::columnWidth(PtfLayout::lastKeyMeasure(0LL, 0LL));
    // A width at or below the narrowest gives an empty cell instead of a negative length: if
    // narrowest were 3, a width of 10 would give 7 dashes and a width of 2 none.
    const auto dashes = [](long long count) {
        return std::string(count > 0 ? static_cast<std::size_t>(count) : 0, '-');
    };
    for (std::size_t k = 0; k < columns.keys.size(); ++k) {
        const Job::NamedProperty& key = columns.keys[k];
        rows[0][kFirstPropertyColumn + k] = nameOf(key);
        if (key.mark) {
            rows[1][kFirstPropertyColumn + k] = key.defaultValue;
            rows[2][kFirstPropertyColumn + k] = *key.mark;
        }
    }
    const std::size_t firstInjected = kFirstPropertyColumn + keyCount;
    for (std::size_t j = 0; j < columns.injected.size(); ++j) {
        const Job::NamedProperty& injected = columns.injected[j];
        rows[0][firstInjected + j] = nameOf(injected);
        if (injected.width) {
            rows[1][firstInjected + j] = dashes(*injected.width - narrowest);
        }
    }
    const std::size_t firstAdditional = firstInjected + injectedCount;
    for (std::size_t a = 0; a < columns.additional.size(); ++a) {
        rows[0][firstAdditional + a] = nameOf(columns.additional[a]);
    }
    // One key with a width is enough for this row, and keys without one keep an empty cell in it.
    // It makes head four rows long instead of three, which build() passes on as the first part
    // row.
    if (keyFillers) {
        Job::Row fillers(layoutColumns);
        fillers[kUnreadColumn] = kFillerRowMark;
        for (std::size_t k = 0; k < columns.keys.size(); ++k) {
            if (const std::optional<int>& width = columns.keys[k].width) {
                const bool last = k + 1 == columns.keys.size();
                fillers[kFirstPropertyColumn + k] = dashes(*width - (last ? narrowestLastKey : narrowest));
            }
        }
        rows.push_back(std::move(fillers));
    }
    return rows;
}

// Every row after the first, its cells in the columns of the layout.
void NamedTable::copyPartRows(const LBTableEx& source, const CellPlaces& places, LBTableEx& table,
                              std::vector<std::string>& warnings) const
{
    LBString cell;
    std::vector<std::pair<std::size_t, std::size_t>> emptyRows;  // row, and the unread column with text
    std::size_t moreEmptyRows = 0;
    {
        LBTableEx::CellAppender cells(table);
        for (std::size_t r = 1; r < source.getRowCount(); ++r) {
            cells.addRow();
            bool propertiesEmpty = true;
            for (std::size_t c = 0; c < layoutColumns; ++c) {
                if (sources[c] == npos) {
                    // An empty cell still has to be added, since cells are placed by their order
                    // and the later ones would otherwise slip to the left.
                    cells.add("", 0);
                    continue;
                }
                source.getCell(static_cast<unsigned int>(r), static_cast<int>(sources[c]), cell);
                cells.add(cell.getChar(), cell.getByteLength());
                // Column 0 does not count as a property, but the comment does, so a row that holds
                // just a comment is not reported.
                propertiesEmpty = propertiesEmpty && (c == kUnreadColumn || cell.getByteLength() == 0);
            }
            // The row has been written already and stays; this only decides on a warning. A row
            // that is blank in the unread columns too passes without one.
            if (propertiesEmpty) {
                if (const std::optional<std::size_t> unread = unreadColumnWithText(source, r)) {
                    // Keeps a long table from flooding the warnings: 13 such rows give 10 warnings
                    // with their places and one that counts 3 more.
                    if (emptyRows.size() < kMostRowsNamed) {
                        emptyRows.emplace_back(r, *unread);
                    } else {
                        ++moreEmptyRows;
                    }
                }
            }
        }
    }
    for (const auto& [row, column] : emptyRows) {
        const std::string what =
            header[column].empty() ? "a column without a name" : "its column " + quoted(header[column]);
        warnings.push_back(places.ofRow(row) + ": the part row's properties are all empty, and " + what +
                           ", which no property reads, holds text: it is written as an empty part row");
    }
    if (moreEmptyRows > 0) {
        warnings.push_back(places.tableName() + ": " + std::to_string(moreEmptyRows) +
                           " more part rows whose properties are all empty, while a column that no property "
                           "reads holds text");
    }
}

// Returns a column of the source table, not of the layout, so the caller can look it up in header.
std::optional<std::size_t> NamedTable::unreadColumnWithText(const LBTableEx& source, std::size_t row) const
{
    LBString cell;
    std::vector<std::size_t> unread = unreadColumns;
    if (columns.line) {
        // The column of the lines goes first, so it is the one named when other unread columns
        // hold text as well. Its source is set here, because findColumns throws when a name is not
        // found.
        unread.insert(unread.begin(), sources[kUnreadColumn]);
    }
    for (const std::size_t c : unread) {
        source.getCell(static_cast<unsigned int>(row), static_cast<int>(c), cell);
        if (cell.getByteLength() > 0) {
            return c;
        }
    }
    return std::nullopt;
}

}  // namespace scrivix::job
