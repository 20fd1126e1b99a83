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
    text.empty();  // keeps the string's buffer for the cell's bytes
    if (row >= rows.size() || column < 0) {
        return;
    }
    const std::vector<std::string>& cells = rows[row];
    const auto index = static_cast<std::size_t>(column);
    if (index < cells.size()) {
        text.append(cells[index].data(), cells[index].size());
    }
}

void LBTableEx::setCell(unsigned int row, int column, const LBString& text)
{
    setCell(row, column, text.getChar(), text.getByteLength());
}

void LBTableEx::setCell(unsigned int row, int column, const char* text, std::size_t byteLength)
{
    if (column < 0) {
        return;
    }
    // Copied before the grid grows: the text may lie in one of its cells.
    std::string value = text != nullptr ? std::string(text, byteLength) : std::string();
    if (row >= rows.size()) {
        rows.resize(static_cast<std::size_t>(row) + 1);
    }
    std::vector<std::string>& cells = rows[row];
    const auto index = static_cast<std::size_t>(column);
    if (index >= cells.size()) {
        cells.resize(index + 1);
    }
    cells[index] = std::move(value);
}

void LBTableEx::addRow(std::vector<std::string>&& cells)
{
    rows.push_back(std::move(cells));
}

void LBTableEx::reserveRows(unsigned int count)
{
    rows.reserve(count);
}

const char* LBTableEx::getClassName() const
{
    return "LBTableEx";
}
