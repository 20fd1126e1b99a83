#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivix::csv {
class CsvTableReader;
}

namespace scrivix::job {

// The places of the cells of a part's table as the job gives it, for the faults and warnings of its
// cells: "FILE:LINE:COLUMN" and "FILE:LINE" in a CSV table, the JSON pointer of the cell or the row in
// a table written into the job. Rows and columns count from 0, as the table's.
class CellPlaces {
public:
    // A CSV table that reader read from bytes, without fault; both must outlive the places.
    CellPlaces(const csv::CsvTableReader& reader, std::string_view bytes);
    // A table of the job, at pointer.
    explicit CellPlaces(std::string pointer);

    // Where the cell starts.
    std::string ofCell(std::size_t row, std::size_t column) const;
    // Where the first character of the cell stands that a line of a file cannot hold
    // (LineText::unwritableAt), which the cell holds.
    std::string ofUnwritable(std::size_t row, std::size_t column) const;
    std::string ofRow(std::size_t row) const;
    // How the place names the table: the CSV file, or the job's pointer.
    const std::string& tableName() const;
    // Whether the table is a CSV file.
    bool fromFile() const;

private:
    const csv::CsvTableReader* reader = nullptr;
    std::string_view bytes;
    std::string name;
};

}  // namespace scrivix::job
