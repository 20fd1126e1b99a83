/*
 * Turns a byte offset into a line and column by walking the text from start up to it, and formats
 * the pair behind a name.
 */
#include "TextPosition.h"

#include "Utf8.h"

namespace scrivix::base {

TextPosition TextPosition::of(std::string_view text, std::size_t offset, std::size_t start)
{
    std::size_t line = 1;
    std::size_t column = 1;
    const std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = start; i < end; ++i) {
        const char c = text[i];
        // The CR of a CR LF adds neither a line nor a column, and its LF ends the line: offset 3
        // of "a\r\nb" is 2:1.
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r' && !isContinuationByte(c)) {
            ++column;
        }
    }
    return TextPosition(line, column);
}

TextPosition::TextPosition(std::size_t line, std::size_t column) : lineNumber(line), columnNumber(column) {}

std::size_t TextPosition::line() const { return lineNumber; }

std::size_t TextPosition::column() const { return columnNumber; }

std::string TextPosition::in(const std::string& name) const
{
    return name + ":" + std::to_string(lineNumber) + ":" + std::to_string(columnNumber);
}

}  // namespace scrivix::base
