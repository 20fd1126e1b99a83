#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Job.h"

namespace scrivix::read {

// The additional columns of a table that give every part row its additional pairs, in their order:
// a row shows the pairs of its non-empty additional cells in column order, so the columns' names
// must hold each row's names in order. Rows are first all added, then placed.
//
// Where an order of the names exists that every row follows (the second of two names in a row
// never before the first in another), each name has one column, in that order, the names in the
// order of their first use where the rows leave it open; a name that a row holds twice has a column
// for each time. Only where rows contradict one another does a name take more columns: each row's
// names then take the first columns after the previous name's, a new one where there is none.
//
// Both take time about linear in the names of the rows: the order by a topological sort; the columns
// row by row with the columns past kMostColumns, which are dropped in the end, known only by the
// names they hold, since a row that reaches one of them places nothing more within the range.
class AdditionalColumns {
public:
    // A job's column range holds at most this many columns.
    static constexpr std::size_t kMostColumns = job::Job::kMostColumnsInRange;

    explicit AdditionalColumns(std::size_t names);

    // A row's names: count indexes from first on, which must stay where they are until the last
    // place.
    void add(const std::size_t* first, std::size_t count);
    // The column of each name of a row added before, in order, into columns; npos for a name
    // without room within kMostColumns.
    void place(const std::size_t* first, std::size_t count, std::vector<std::size_t>& placed);
    // The name index of each column.
    const std::vector<std::size_t>& names();

private:
    void arrange();
    bool arrangeInOneOrder();
    void arrangeRowByRow();
    void addByRow(const std::size_t* first, std::size_t count);
    // The first column from from on that holds name; kMostColumns when that lies past the range;
    // npos when there is none.
    std::size_t find(std::size_t name, std::size_t from) const;
    // Where a name that goes last goes: after the last column, within the range or past it.
    std::size_t end() const;
    // A new column of name at at, within the range or past it; the columns from there on move one on,
    // the last one within the range past it.
    void insert(std::size_t at, std::size_t name);

    std::vector<std::pair<const std::size_t*, std::size_t>> rows;
    bool arranged = false;
    std::vector<std::size_t> columns;              // name index of each column within the range
    std::vector<std::vector<std::size_t>> places;  // the columns of each name within the range, ascending
    std::vector<char> beyond;                      // whether a name has a column past the range
    bool anyBeyond = false;
};

}  // namespace scrivix::read
