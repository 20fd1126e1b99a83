#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The additional columns of a table that give every part row its additional pairs, in their order:
// a row shows the pairs of its non-empty additional cells in column order, so the columns' names
// must hold each row's names in order. Rows are first all added, then placed.
class AdditionalColumns {
public:
    // A job's column range holds at most this many columns.
    static constexpr std::size_t kMostColumns = 1024;

    explicit AdditionalColumns(std::size_t names);

    // Makes room for a row's names (count indexes from first on), adding columns where the row
    // needs them; false when a name finds no room within kMostColumns.
    bool add(const std::size_t* first, std::size_t count);
    // The column of each name of a row added before, in order, into columns; npos for a name
    // without room.
    void place(const std::size_t* first, std::size_t count, std::vector<std::size_t>& placed) const;
    // The name index of each column.
    const std::vector<std::size_t>& names() const;

private:
    // The first column from from on that holds name; npos when there is none.
    std::size_t find(std::size_t name, std::size_t from) const;
    void insert(std::size_t at, std::size_t name);

    std::vector<std::size_t> columns;              // name index of each column
    std::vector<std::vector<std::size_t>> places;  // the columns of each name, ascending
};
