#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "CellPlaces.h"
#include "Job.h"

class LBTableEx;

namespace scrivix::job {

// The host's part row table made from a table whose first row names its columns, by the names that
// the job gives: the plain layout that the writer reads, the same that `scrivix read` makes. Column 0
// holds the column that the writer does not read, 1 the comments, then the key, the injected and the
// additional columns in the job's order; rows 0 to 2 hold the names, the defaults of optional key
// properties and their marks, and the widths of injected columns as cells of "-" in row 1; a width of
// a key column puts a row of such cells before the part rows (the first part row then 4); then every
// further row of the table is one part row, in its order. Whatever order the columns stand in, and
// whatever columns stand beside them, each property takes the cells of its own column.
class NamedTable {
public:
    // Where the job names a column: the pointer of the name, for faults.
    using NamePlaces = std::vector<std::string>;

    // columns: the names; namePlaces: the place of each name the job gives, in the order of names().
    NamedTable(const Job::NamedColumns& columns, NamePlaces namePlaces);

    // The names the job gives: the key, the injected and the additional properties' columns, then
    // the comment's and the unread column's.
    std::vector<std::string> names() const;

    // Makes part's table, ranges and first part row from source, whose rows hold at most widest cells
    // and whose cells places names. A name that the table's first row lacks, a name twice in the job,
    // or twice in the first row, is a ToolError; a column that the job does not name, and a part row
    // whose properties are all empty while such a column holds text, is a warning.
    void build(const LBTableEx& source, std::size_t widest, const CellPlaces& places, Job::LogicalPart& part,
               std::vector<std::string>& warnings);

    // The table's column that a column of the plain layout takes its cells from; npos for none.
    std::size_t sourceColumnOf(std::size_t column) const;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Column 0 of the row of the key columns' widths, which the writer does not read.
    static constexpr char kFillerRowMark[] = "(widths)";

    // How many part rows with empty properties are named, at most; the rest are counted.
    static constexpr std::size_t kMostRowsNamed = 10;

private:
    void findColumns(const LBTableEx& source, std::size_t widest, const CellPlaces& places);
    void warnOfOtherColumns(const LBTableEx& source, const CellPlaces& places, std::vector<std::string>& warnings);
    Job::Rows headerRows() const;
    void copyPartRows(const LBTableEx& source, const CellPlaces& places, LBTableEx& table,
                      std::vector<std::string>& warnings) const;
    std::optional<std::size_t> unreadColumnWithText(const LBTableEx& source, std::size_t row) const;

    const Job::NamedColumns& columns;
    NamePlaces namePlaces;
    std::vector<std::string> header;  // the first row's names
    std::size_t keyCount = 0;
    std::size_t injectedCount = 0;
    std::size_t layoutColumns = 0;
    std::vector<std::size_t> sources;        // of each column of the layout
    std::vector<std::size_t> unreadColumns;  // of the table, that no property reads
    bool keyFillers = false;
};

}  // namespace scrivix::job
