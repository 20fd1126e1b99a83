/*
 * Writes rows as CSV text that CsvTableReader reads back as the same rows. A first pass estimates
 * the size; the second appends each field, through appendQuoted where needsQuotes or a special
 * case asks for it.
 */
#include "CsvTableWriter.h"

#include <cstdint>
#include <cstring>

namespace {

const char* const byteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string CsvTableWriter::text(const Job::Rows& rows)
{
    std::size_t size = 0;
    for (const Job::Row& row : rows) {
        for (const std::string& field : row) {
            size += field.size() + 1;
        }
        size += 2;
    }
    std::string text;
    // The extra 1/64 leaves room for quotes; if it is too little, the string just grows.
    text.reserve(size + size / 64);
    for (const Job::Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                text.push_back(',');
            }
            const std::string& field = row[i];
            // Unquoted, a single empty field would leave an empty line, which reads back as a row
            // without cells.
            const bool onlyFieldEmpty = row.size() == 1 && field.empty();
            // The reader skips a mark at the start of the text; a quote before it keeps it in the
            // field.
            const bool looksLikeByteOrderMark = text.empty() && field.rfind(byteOrderMark, 0) == 0;
            if (onlyFieldEmpty || looksLikeByteOrderMark || needsQuotes(field)) {
                appendQuoted(text, field);
            } else {
                text.append(field);
            }
        }
        text.append("\r\n");
    }
    return text;
}

// Eight bytes at a time: a word holds a byte b exactly when word ^ (b in every byte) holds a zero byte.
bool CsvTableWriter::needsQuotes(const std::string& field)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    // A borrow may also flag the byte above a zero byte, but never without a zero byte below, so
    // the yes or no stays right.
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
    // The last bytes, at most seven: of 11, the words cover 8 and this loop 3.
    for (; at < field.size(); ++at) {
        const char c = field[at];
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            return true;
        }
    }
    return false;
}

void CsvTableWriter::appendQuoted(std::string& text, const std::string& field)
{
    text.push_back('"');
    for (const char c : field) {
        if (c == '"') {
            text.push_back('"');
        }
        text.push_back(c);
    }
    text.push_back('"');
}
