#include "AdditionalColumns.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_set>

namespace scrivix::read {

AdditionalColumns::AdditionalColumns(std::size_t names) : places(names), beyond(names, 0) {}

void AdditionalColumns::add(const std::size_t* first, std::size_t count)
{
    rows.emplace_back(first, count);
    arranged = false;
}

void AdditionalColumns::place(const std::size_t* first, std::size_t count, std::vector<std::size_t>& placed)
{
    arrange();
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

const std::vector<std::size_t>& AdditionalColumns::names()
{
    arrange();
    return columns;
}

// Beyond kMostColumns the columns are dropped, and the names placed there find no room.
void AdditionalColumns::arrange()
{
    if (arranged) {
        return;
    }
    arranged = true;
    columns.clear();
    for (std::vector<std::size_t>& held : places) {
        held.clear();
    }
    std::fill(beyond.begin(), beyond.end(), 0);
    anyBeyond = false;
    if (!arrangeInOneOrder()) {
        arrangeRowByRow();
    }
    std::fill(beyond.begin(), beyond.end(), 0);
    anyBeyond = false;
    if (columns.size() > kMostColumns) {
        columns.resize(kMostColumns);
        for (std::vector<std::size_t>& held : places) {
            held.erase(std::remove_if(held.begin(), held.end(), [](std::size_t c) { return c >= kMostColumns; }),
                       held.end());
        }
    }
}

// The k-th use of a name in a row (from 0) is one node; a row orders each of its nodes before the
// next. A topological order of the nodes, the first used first where the rows leave it open, is
// the columns; false where the rows' orders form a cycle.
bool AdditionalColumns::arrangeInOneOrder()
{
    std::vector<std::vector<std::size_t>> nodesOfName(places.size());
    std::vector<std::size_t> nameOfNode;
    std::vector<std::vector<std::size_t>> after;
    std::unordered_set<std::uint64_t> edges;
    std::vector<std::size_t> uses(places.size(), 0);
    for (const auto& [first, count] : rows) {
        std::size_t previous = std::string::npos;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t name = first[i];
            const std::size_t use = uses[name]++;
            if (use == nodesOfName[name].size()) {
                nodesOfName[name].push_back(nameOfNode.size());
                nameOfNode.push_back(name);
                after.emplace_back();
            }
            const std::size_t node = nodesOfName[name][use];
            if (previous != std::string::npos && edges.insert((std::uint64_t{previous} << 32) | node).second) {
                after[previous].push_back(node);
            }
            previous = node;
        }
        for (std::size_t i = 0; i < count; ++i) {
            uses[first[i]] = 0;
        }
    }
    std::vector<std::size_t> before(nameOfNode.size(), 0);
    for (const std::vector<std::size_t>& next : after) {
        for (const std::size_t node : next) {
            ++before[node];
        }
    }
    // Nodes are numbered in the order of their first use: the smallest ready one comes next.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t node = 0; node < nameOfNode.size(); ++node) {
        if (before[node] == 0) {
            ready.push(node);
        }
    }
    std::vector<std::size_t> order;
    while (!ready.empty()) {
        const std::size_t node = ready.top();
        ready.pop();
        order.push_back(node);
        for (const std::size_t next : after[node]) {
            if (--before[next] == 0) {
                ready.push(next);
            }
        }
    }
    if (order.size() != nameOfNode.size()) {
        return false;
    }
    for (const std::size_t node : order) {
        places[nameOfNode[node]].push_back(columns.size());
        columns.push_back(nameOfNode[node]);
    }
    return true;
}

void AdditionalColumns::arrangeRowByRow()
{
    for (const auto& [first, count] : rows) {
        addByRow(first, count);
    }
}

// Each name takes the first column with its name after the previous name's column. A name without
// one gets a new column there, placed before the column that the row's next known name takes, or
// last: every row's names then appear in order, and rows that share an order share their columns.
// The names between one without a column and the next known one have none either, from any later
// column on, so the next known one is searched once for all of them. Once a row's name lies past the
// range, so does every later one, and all that counts of those is that their names are there.
void AdditionalColumns::addByRow(const std::size_t* first, std::size_t count)
{
    std::size_t from = 0;
    std::size_t nextKnown = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (from > kMostColumns) {
            beyond[first[i]] = 1;
            anyBeyond = true;
            continue;
        }
        std::size_t column = find(first[i], from);
        if (column == std::string::npos) {
            if (nextKnown <= i) {
                nextKnown = i + 1;
                while (nextKnown < count && find(first[nextKnown], from) == std::string::npos) {
                    ++nextKnown;
                }
            }
            column = nextKnown < count ? find(first[nextKnown], from) : end();
            insert(column, first[i]);
        }
        from = column + 1;
    }
}

std::size_t AdditionalColumns::find(std::size_t name, std::size_t from) const
{
    const std::vector<std::size_t>& held = places[name];
    const auto found = std::lower_bound(held.begin(), held.end(), from);
    if (found != held.end()) {
        return *found;
    }
    return beyond[name] != 0 ? kMostColumns : std::string::npos;
}

std::size_t AdditionalColumns::end() const { return anyBeyond ? kMostColumns : columns.size(); }

void AdditionalColumns::insert(std::size_t at, std::size_t name)
{
    if (at >= kMostColumns) {
        beyond[name] = 1;
        anyBeyond = true;
        return;
    }
    for (const std::size_t held : columns) {
        places[held].clear();
    }
    if (columns.size() == kMostColumns) {
        beyond[columns.back()] = 1;
        anyBeyond = true;
        columns.pop_back();
    }
    columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at), name);
    for (std::size_t column = 0; column < columns.size(); ++column) {
        places[columns[column]].push_back(column);
    }
}

}  // namespace scrivix::read
