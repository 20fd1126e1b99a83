#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Finds the first byte of a text that is not well-formed UTF-8 (overlong forms, surrogates and
// code points above U+10FFFF included) or that is NUL, which no text of a job may hold.
class Utf8Check {
public:
    enum class Fault { None, InvalidUtf8, Nul };

    explicit Utf8Check(std::string_view text, std::size_t from = 0);

    // 3 when the text starts with a UTF-8 byte-order mark, else 0.
    static std::size_t byteOrderMarkLength(std::string_view text);

    Fault fault() const;
    std::size_t offset() const;  // of the faulty byte; the text's size when there is none

private:
    static std::size_t sequenceLength(std::string_view text, std::size_t at);

    Fault found;
    std::size_t at;
};
