#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 as the tool reads it: the characters of a text as the host's strings count them, and the
// first byte of a text that is not well-formed UTF-8 or that is NUL, which no text of a job may hold.
namespace scrivix::base {

// A byte that continues a sequence rather than starting a character.
constexpr bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U; }

// The length of text as the host's strings count it: every byte that does not continue a sequence
// starts a character, so that well-formed text counts its code points.
std::size_t characterCount(std::string_view text);
// The byte offset in text at which its character number count starts; text's size when it has
// fewer characters.
std::size_t byteOffsetOfCharacter(std::string_view text, std::size_t count);

// The code point of the well-formed character that starts at at, and its length in bytes.
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t& length);

// Whether a code point is a letter or a digit of any script (the C library's UTF-8 character
// classes; ASCII alone where the system has none).
bool isLetterOrDigit(char32_t codePoint);

// 3 when the text starts with a UTF-8 byte-order mark, else 0.
std::size_t byteOrderMarkLength(std::string_view text);

// The first byte of a text that is not well-formed UTF-8 (overlong forms, surrogates and code
// points above U+10FFFF included) or that is NUL.
struct Utf8Fault {
    enum class Kind { None, InvalidUtf8, Nul };

    Kind kind = Kind::None;
    std::size_t offset = 0;  // of the faulty byte; the text's size when there is none
};

// The first fault of text from byte from on.
Utf8Fault firstUtf8Fault(std::string_view text, std::size_t from = 0);

// The reading of firstUtf8Fault, which counts as well the C0 control characters of the text (U+0001
// to U+001F; NUL is a fault): a reader of a text of lines learns in the same pass whether any stands
// but where its lines end. Up to the fault, where there is one.
struct Utf8Scan {
    Utf8Fault fault;
    std::size_t controls = 0;
};

Utf8Scan scanUtf8(std::string_view text, std::size_t from = 0);

}  // namespace scrivix::base
