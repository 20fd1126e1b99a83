/*
 * Builds the text of a table in one growing string. A row passes each cell to addField, which puts
 * the comma before it and chooses the bare or quoted form, and then gets its CR LF. The static
 * text measures all rows first, so that the string seldom has to grow.
 */
#include "CsvTableWriter.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace scrivix::csv {

namespace {

const char* const kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// The extra 64th leaves some room for quotes: 6400 expected bytes reserve 6500. A longer text
// still fits, since the string grows.
CsvTableWriter::CsvTableWriter(std::size_t expectedBytes) { written.reserve(expectedBytes + expectedBytes / 64); }

void CsvTableWriter::addRow(const std::vector<std::string>& row)
{
    addRow(row.size(), [&row](std::size_t i) { return std::string_view(row[i]); });
}

std::string CsvTableWriter::text() { return std::move(written); }

std::string CsvTableWriter::text(const std::vector<std::vector<std::string>>& rows)
{
    // Counts a separator for every field and two bytes for CR LF: "a" and "bc" give 2 + 3 + 2 = 7,
    // one more than the row takes unquoted.
    std::size_t size = 0;
    for (const std::vector<std::string>& row : rows) {
        for (const std::string& field : row) {
            size += field.size() + 1;
        }
        size += 2;
    }
    CsvTableWriter writer(size);
    for (const std::vector<std::string>& row : rows) {
        writer.addRow(row);
    }
    return writer.text();
}

void CsvTableWriter::addField(std::string_view field, bool first, bool onlyField)
{
    if (!first) {
        written.push_back(',');
    }
    // The comma is already in, so written is empty only at the very first field of the text.
    const bool looksLikeByteOrderMark = written.empty() && field.substr(0, 3) == kByteOrderMark;
    if ((onlyField && field.empty()) || looksLikeByteOrderMark || needsQuotes(field)) {
        appendQuoted(field);
    } else {
        written.append(field);
    }
}

// Eight bytes at a time: a word holds a byte b exactly when word ^ (b in every byte) holds a zero byte.
bool CsvTableWriter::needsQuotes(std::string_view field)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    // A zero byte minus one gives 0xFF, whose high bit stays; ~word drops bytes from 0x80 on. A
    // borrow can mark a wrong byte only above a real zero byte, so the yes or no holds.
    const auto holdsZeroByte = [](std::uint64_t word) { return ((word - ones) & ~word & highs) != 0; };
    std::size_t at = 0;
    for (; at + 8 <= field.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, field.data() + at, 8);
        if (holdsZeroByte(word ^ (ones * ',')) || holdsZeroByte(word ^ (ones * '"')) ||
            holdsZeroByte(word ^ (ones * '\r')) || holdsZeroByte(word ^ (ones * '\n'))) {
            return true;
        }
    }
    // The last bytes, seven at most, fill no word.
    for (; at < field.size(); ++at) {
        const char c = field[at];
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            return true;
        }
    }
    return false;
}

void CsvTableWriter::appendQuoted(std::string_view field)
{
    written.push_back('"');
    for (const char c : field) {
        if (c == '"') {
            written.push_back('"');
        }
        written.push_back(c);
    }
    written.push_back('"');
}

}  // namespace scrivix::csv
