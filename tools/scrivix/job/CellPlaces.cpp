#include "CellPlaces.h"

#include <utility>

#include "ControlCharacters.h"
#include "CsvTableReader.h"

namespace scrivix::job {

using csv::CsvTableReader;

CellPlaces::CellPlaces(const CsvTableReader& reader, std::string_view bytes)
    : reader(&reader), bytes(bytes), name(reader.name())
{
}

CellPlaces::CellPlaces(std::string pointer) : name(std::move(pointer)) {}

std::string CellPlaces::ofCell(std::size_t row, std::size_t column) const
{
    if (reader == nullptr) {
        return name + "/" + std::to_string(row) + "/" + std::to_string(column);
    }
    return reader->placeOf(bytes, reader->fieldOffset(bytes, row, column));
}

// CSV holds a control character as it is, also in a quoted field: the first one of the cell but the
// tab is the first one of its field.
std::string CellPlaces::ofUnwritable(std::size_t row, std::size_t column) const
{
    if (reader == nullptr) {
        return ofCell(row, column);
    }
    const std::size_t field = reader->fieldOffset(bytes, row, column);
    return reader->placeOf(bytes, base::firstControlCharacter(bytes, "\t", field));
}

std::string CellPlaces::ofRow(std::size_t row) const
{
    if (reader == nullptr) {
        return name + "/" + std::to_string(row);
    }
    return reader->lineOf(bytes, reader->fieldOffset(bytes, row, 0));
}

const std::string& CellPlaces::tableName() const { return name; }

bool CellPlaces::fromFile() const { return reader != nullptr; }

}  // namespace scrivix::job
