#include "CellRows.h"

#include <utility>

namespace scrivix::ptf {

void CellRows::reserve(std::size_t rows, std::size_t cells, std::size_t byteCount)
{
    rowPlaces.reserve(rows);
    cellPlaces.reserve(cells);
    bytes.reserve(byteCount);
}

void CellRows::addRow()
{
    rowPlaces.push_back(RowPlace{cellPlaces.size(), 0});
    current = rowPlaces.size() - 1;
}

void CellRows::restartRow(std::size_t row)
{
    rowPlaces[row] = RowPlace{cellPlaces.size(), 0};
    current = row;
}

void CellRows::addCell(std::string_view text)
{
    cellPlaces.push_back(Place{bytes.size(), text.size()});
    bytes.append(text);
    ++rowPlaces[current].count;
}

void CellRows::append(CellRows&& other)
{
    const std::uint64_t byteOffset = bytes.size();
    const std::size_t cellOffset = cellPlaces.size();
    bytes.append(other.bytes);
    cellPlaces.reserve(cellPlaces.size() + other.cellPlaces.size());
    for (const Place& place : other.cellPlaces) {
        cellPlaces.push_back(Place{place.offset + byteOffset, place.size});
    }
    rowPlaces.reserve(rowPlaces.size() + other.rowPlaces.size());
    for (const RowPlace& row : other.rowPlaces) {
        rowPlaces.push_back(RowPlace{row.first + cellOffset, row.count});
    }
    other = CellRows();
}

std::size_t CellRows::rowCount() const { return rowPlaces.size(); }

std::size_t CellRows::textBytes() const { return bytes.size(); }

std::size_t CellRows::cellCount(std::size_t row) const { return rowPlaces[row].count; }

std::string_view CellRows::cell(std::size_t row, std::size_t column) const
{
    const RowPlace& place = rowPlaces[row];
    if (column >= place.count) {
        return std::string_view();
    }
    const Place& cellPlace = cellPlaces[place.first + column];
    return std::string_view(bytes.data() + cellPlace.offset, cellPlace.size);
}

void CellRows::setCell(std::size_t row, std::size_t column, std::string_view text)
{
    cellPlaces[rowPlaces[row].first + column] = Place{bytes.size(), text.size()};
    bytes.append(text);
}

const CellRows::Place* CellRows::places(std::size_t row) const { return cellPlaces.data() + rowPlaces[row].first; }

void CellRows::layOut(std::vector<Place>&& cells, std::size_t cellsPerRow)
{
    cellPlaces = std::move(cells);
    for (std::size_t r = 0; r < rowPlaces.size(); ++r) {
        rowPlaces[r] = RowPlace{r * cellsPerRow, cellsPerRow};
    }
}

}  // namespace scrivix::ptf
