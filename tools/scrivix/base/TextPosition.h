#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivix::base {

// Line and column of a byte offset in a text, both counted from 1. CR, LF and CR LF each end a
// line; the column counts UTF-8 characters, so that it matches what an editor shows. Counting
// starts at start, so that a byte-order mark before it takes no column.
class TextPosition {
public:
    static TextPosition of(std::string_view text, std::size_t offset, std::size_t start = 0);

    std::size_t line() const;
    std::size_t column() const;
    // "NAME:LINE:COLUMN"
    std::string in(const std::string& name) const;

private:
    TextPosition(std::size_t line, std::size_t column);

    std::size_t lineNumber;
    std::size_t columnNumber;
};

}  // namespace scrivix::base
