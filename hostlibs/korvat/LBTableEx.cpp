#include "LBTableEx.h"

#include <utility>

#include "LBString.h"

LBTableEx::LBTableEx() = default;

LBTableEx::~LBTableEx() = default;

unsigned int LBTableEx::getLastRowId() const
{
    return rows.empty() ? 0u : static_cast<unsigned int>(rows.size() - 1);
}

unsigned int LBTableEx::getRowCount() const
{
    return static_cast<unsigned int>(rows.size());
}

void LBTableEx::getCell(unsigned int row, int column, LBString& text) const
{
    const auto index = static_cast<std::size_t>(column);
    if (row >= rows.size() || column < 0 || index >= rows[row].size()) {
        text.empty();
        return;
    }
    text = rows[row][index];  // keeps the string's buffer when the cell fits in it
}

void LBTableEx::setCell(unsigned int row, int column, const LBString& text)
{
    if (column < 0) {
        return;
    }
    // Copied before the grid grows: the text may be one of its cells.
    LBString value(text);
    if (row >= rows.size()) {
        rows.resize(static_cast<std::size_t>(row) + 1);
    }
    std::vector<LBString>& cells = rows[row];
    const auto index = static_cast<std::size_t>(column);
    if (index >= cells.size()) {
        cells.resize(index + 1);
    }
    cells[index] = std::move(value);
}

void LBTableEx::setCell(unsigned int row, int column, const char* text, std::size_t byteLength)
{
    setCell(row, column, text != nullptr ? LBString(text, byteLength) : LBString());
}

void LBTableEx::addRow(std::vector<std::string>&& cells)
{
    std::vector<LBString> row;
    row.reserve(cells.size());
    for (const std::string& cell : cells) {
        row.emplace_back(cell.data(), cell.size());
    }
    cells.clear();
    rows.push_back(std::move(row));
}

void LBTableEx::reserveRows(unsigned int count)
{
    rows.reserve(count);
}

const char* LBTableEx::getClassName() const
{
    return "LBTableEx";
}
