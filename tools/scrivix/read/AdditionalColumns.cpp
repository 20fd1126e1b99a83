#include "AdditionalColumns.h"

#include <algorithm>

AdditionalColumns::AdditionalColumns(std::size_t names) : places(names) {}

// Each name takes the first column with its name after the previous name's column. A name without
// one gets a new column there, placed before the column that the row's next known name takes, or
// last: every row's names then appear in order, and rows that share an order share their columns.
bool AdditionalColumns::add(const std::size_t* first, std::size_t count)
{
    std::size_t from = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t column = find(first[i], from);
        if (column == std::string::npos) {
            if (columns.size() >= kMostColumns) {
                return false;
            }
            column = columns.size();
            for (std::size_t next = i + 1; next < count && column == columns.size(); ++next) {
                const std::size_t known = find(first[next], from);
                column = known == std::string::npos ? column : known;
            }
            insert(column, first[i]);
        }
        from = column + 1;
    }
    return true;
}

void AdditionalColumns::place(const std::size_t* first, std::size_t count, std::vector<std::size_t>& placed) const
{
    placed.clear();
    std::size_t from = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t column = find(first[i], from);
        placed.push_back(column);
        if (column != std::string::npos) {
            from = column + 1;
        }
    }
}

const std::vector<std::size_t>& AdditionalColumns::names() const { return columns; }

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
