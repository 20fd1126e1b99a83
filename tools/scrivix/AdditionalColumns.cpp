#include "AdditionalColumns.h"

#include <algorithm>

AdditionalColumns::AdditionalColumns(std::size_t names) : places(names) {}

// Each name takes the first column with its name after the previous name's column. A name without
// one gets a new column there, placed before the column that the row's next known name takes, or
// last: every row's names then appear in order, and rows that share an order share their columns.
bool AdditionalColumns::add(const Pairs& row)
{
    std::size_t from = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        std::size_t column = find(row[i].first, from);
        if (column == std::string::npos) {
            if (columns.size() >= mostColumns) {
                return false;
            }
            column = columns.size();
            for (std::size_t next = i + 1; next < row.size() && column == columns.size(); ++next) {
                const std::size_t known = find(row[next].first, from);
                column = known == std::string::npos ? column : known;
            }
            insert(column, row[i].first);
        }
        from = column + 1;
    }
    return true;
}

std::vector<std::size_t> AdditionalColumns::place(const Pairs& row) const
{
    std::vector<std::size_t> placed;
    placed.reserve(row.size());
    std::size_t from = 0;
    for (const auto& pair : row) {
        const std::size_t column = find(pair.first, from);
        placed.push_back(column);
        if (column != std::string::npos) {
            from = column + 1;
        }
    }
    return placed;
}

const std::vector<std::size_t>& AdditionalColumns::names() const
{
    return columns;
}

std::size_t AdditionalColumns::find(std::size_t name, std::size_t from) const
{
    const std::vector<std::size_t>& held = places[name];
    const auto found = std::lower_bound(held.begin(), held.end(), from);
    return found == held.end() ? std::string::npos : *found;
}

void AdditionalColumns::insert(std::size_t at, std::size_t name)
{
    for (const std::size_t held : columns) {
        places[held].clear();
    }
    columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at), name);
    for (std::size_t column = 0; column < columns.size(); ++column) {
        places[columns[column]].push_back(column);
    }
}
