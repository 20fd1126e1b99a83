#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scrivix::csv {

// RFC 4180 text of a table, as CsvTableReader reads it back cell for cell: fields joined by ",",
// every row ended by CR LF. A field is quoted with '"', its quotes doubled, when it holds a comma, a
// quote or a line break; so is a row's only field when it is empty (an empty line is a row without
// cells) and a first field that starts with a byte-order mark (which the reader skips). Every other
// field stands as it is, blanks included, so that a table reads well in an editor and a diff.
class CsvTableWriter {
public:
    // Room for about this many bytes of text.
    explicit CsvTableWriter(std::size_t expectedBytes = 0);

    void addRow(const std::vector<std::string>& row);
    // A row of count cells, cellAt(i) giving the text of cell i.
    template <typename CellAt>
    void addRow(std::size_t count, const CellAt& cellAt)
    {
        for (std::size_t i = 0; i < count; ++i) {
            addField(cellAt(i), i == 0, count == 1);
        }
        written.append("\r\n");
    }
    // The text so far, handed over.
    std::string text();

    static std::string text(const std::vector<std::vector<std::string>>& rows);

private:
    void addField(std::string_view field, bool first, bool onlyField);
    static bool needsQuotes(std::string_view field);
    void appendQuoted(std::string_view field);

    std::string written;
};

}  // namespace scrivix::csv
