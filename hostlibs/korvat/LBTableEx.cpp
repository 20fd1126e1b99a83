#include "LBTableEx.h"

#include <cstring>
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
    if (row >= rows.size() || column < 0 || index >= rows[row].cells.size()) {
        text.empty();
        return;
    }
    const std::string& cell = rows[row].cells[index];
    text.assignCounted(cell.data(), cell.size(), rows[row].characters[index]);
}

void LBTableEx::setCell(unsigned int row, int column, const LBString& text)
{
    if (column < 0) {
        return;
    }
    // Copied before the grid grows: the text may be one of its cells.
    std::string value(text.getChar(), text.getByteLength());
    const int characters = text.getLength();
    if (row >= rows.size()) {
        rows.resize(static_cast<std::size_t>(row) + 1);
    }
    Row& cells = rows[row];
    const auto index = static_cast<std::size_t>(column);
    if (index >= cells.cells.size()) {
        cells.cells.resize(index + 1);
        cells.characters.resize(index + 1, 0);
    }
    cells.cells[index] = std::move(value);
    cells.characters[index] = characters;
}

void LBTableEx::setCell(unsigned int row, int column, const char* text, std::size_t byteLength)
{
    setCell(row, column, text != nullptr ? LBString(text, byteLength) : LBString());
}

void LBTableEx::addRow(std::vector<std::string>&& cells)
{
    Row row;
    row.characters.reserve(cells.size());
    for (std::string& cell : cells) {
        if (const void* nul = std::memchr(cell.data(), '\0', cell.size())) {
            cell.resize(static_cast<std::size_t>(static_cast<const char*>(nul) - cell.data()));
        }
        row.characters.push_back(LBString::countOf(cell.data(), cell.size()));
    }
    row.cells = std::move(cells);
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
