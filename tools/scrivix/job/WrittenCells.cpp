/*
 * Searches a logical part's table for written cells that a line cannot hold, and for part rows
 * that come out empty although column 0 has text. The constructor works out the property columns
 * once, and both searches walk that list row by row. The part is held by reference: it must
 * outlive this object, and a later change to its ranges does not reach the column list.
 */
#include "WrittenCells.h"

#include <algorithm>

#include "LBString.h"
#include "LBTableEx.h"
#include "LineText.h"

namespace scrivix::job {

namespace {

constexpr std::size_t kCommentColumn = 1;

bool within(const std::optional<Job::ColumnRange>& range, std::size_t column)
{
    // The column is compared as a signed number, so a range that starts below 0 still holds column
    // 0. An absent range holds nothing.
    return range && static_cast<long long>(column) >= range->start && static_cast<long long>(column) <= range->end;
}

// The view borrows the bytes of cell, so it must not be used after cell is filled again.
std::string_view textOf(const LBString& cell) { return std::string_view(cell.getChar(), cell.getByteLength()); }

}  // namespace

// propertyColumns reads part, so part has to stay declared before columns in the class.
WrittenCells::WrittenCells(const Job::LogicalPart& part) : part(part), columns(propertyColumns()) {}

// The comment column, and the columns of the three ranges that lie in the table, in order.
std::vector<std::size_t> WrittenCells::propertyColumns() const
{
    std::vector<std::size_t> all{kCommentColumn};
    for (const std::optional<Job::ColumnRange>* range :
         {&part.keyColumns, &part.injectedColumns, &part.additionalColumns}) {
        if (*range) {
            // A range from -2 to 1 gives columns 0 and 1, and one that ends below 0 gives none.
            for (long long c = std::max((*range)->start, 0); c <= (*range)->end; ++c) {
                all.push_back(static_cast<std::size_t>(c));
            }
        }
    }
    std::sort(all.begin(), all.end());
    // unique drops equal neighbours only, hence the sort before it; ranges may overlap or hold the
    // comment column.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// The writer compares the mark of row 2 with "O" without regard to case.
bool WrittenCells::optional(std::size_t column) const
{
    LBString mark;
    part.table->getCell(2, static_cast<int>(column), mark);
    return mark.getByteLength() == 1 && (mark.getChar()[0] == 'O' || mark.getChar()[0] == 'o');
}

std::optional<WrittenCells::Cell> WrittenCells::firstUnwritable(std::size_t from) const
{
    const LBTableEx& table = *part.table;
    const long long firstPartRow = part.firstPartRow;
    LBString cell;
    for (std::size_t r = from; r < table.getRowCount(); ++r) {
        const bool partRow = firstPartRow >= 0 && static_cast<long long>(r) >= firstPartRow;
        for (const std::size_t c : columns) {
            const bool key = within(part.keyColumns, c);
            // The part row test comes first, so a part that starts at row 0 or 1 has all its
            // columns checked there. Of the rows before the parts, those from row 2 on are
            // skipped.
            const bool written = partRow ? true : r == 0 ? c != kCommentColumn : r == 1 ? key && optional(c) : false;
            if (!written) {
                continue;
            }
            table.getCell(static_cast<unsigned int>(r), static_cast<int>(c), cell);
            const std::size_t at = LineText::unwritableAt(textOf(cell));
            if (at != LineText::npos) {
                return Cell{r, c, cell.getChar()[at]};
            }
        }
    }
    return std::nullopt;
}

std::vector<std::size_t> WrittenCells::emptyRowsWithText(std::size_t from) const
{
    std::vector<std::size_t> rows;
    if (part.firstPartRow < 0) {
        return rows;
    }
    const LBTableEx& table = *part.table;
    LBString cell;
    for (std::size_t r = std::max(from, static_cast<std::size_t>(part.firstPartRow)); r < table.getRowCount(); ++r) {
        table.getCell(static_cast<unsigned int>(r), 0, cell);
        if (cell.getByteLength() == 0) {
            continue;
        }
        // The lambda refills cell, whose column 0 text is no longer needed. Where column 0 is
        // itself a property column, its text makes the row not empty.
        const bool empty = std::all_of(columns.begin(), columns.end(), [&](std::size_t c) {
            table.getCell(static_cast<unsigned int>(r), static_cast<int>(c), cell);
            return cell.getByteLength() == 0;
        });
        if (empty) {
            rows.push_back(r);
        }
    }
    return rows;
}

}  // namespace scrivix::job
