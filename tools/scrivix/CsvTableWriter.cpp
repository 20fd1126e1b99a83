#include "CsvTableWriter.h"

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
    text.reserve(size + size / 64);
    for (const Job::Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                text.push_back(',');
            }
            const std::string& field = row[i];
            const bool onlyFieldEmpty = row.size() == 1 && field.empty();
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

bool CsvTableWriter::needsQuotes(const std::string& field)
{
    return field.find_first_of(",\"\r\n") != std::string::npos;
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
