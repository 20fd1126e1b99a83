#include "Utf8.h"

#include <cstdint>
#include <cstring>

namespace scrivix::base {

namespace {

unsigned char byteAt(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]); }

bool inRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// Of the eight bytes from at, the high bit of each that is NUL or beyond ASCII, and perhaps of a
// byte above a NUL: the lowest bit set marks the first byte there is to check, and 0 means none.
std::uint64_t bytesToCheck(std::string_view text, std::size_t at)
{
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    return ((word - ones) | word) & highBits;
}

// The place, 0 to 7, of the byte whose high bit is the lowest one set in marks (not 0), in the order
// the bytes were loaded.
std::size_t firstMarked(std::uint64_t marks)
{
    std::uint64_t lowest = marks & (~marks + 1);
    std::size_t place = 0;
    std::uint8_t bytes[8];
    std::memcpy(bytes, &lowest, sizeof bytes);
    while (bytes[place] == 0) {
        ++place;
    }
    return place;
}

// The length of the well-formed sequence starting at at, 0 when there is none (the ranges of the
// Unicode standard's table of well-formed byte sequences).
std::size_t sequenceLength(std::string_view text, std::size_t at)
{
    const unsigned char lead = byteAt(text, at);
    if (lead < 0x80U) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char secondLow = 0x80U;
    unsigned char secondHigh = 0xBFU;
    if (inRange(lead, 0xC2U, 0xDFU)) {
        length = 2;
    } else if (inRange(lead, 0xE0U, 0xEFU)) {
        length = 3;
        secondLow = lead == 0xE0U ? 0xA0U : 0x80U;
        secondHigh = lead == 0xEDU ? 0x9FU : 0xBFU;
    } else if (inRange(lead, 0xF0U, 0xF4U)) {
        length = 4;
        secondLow = lead == 0xF0U ? 0x90U : 0x80U;
        secondHigh = lead == 0xF4U ? 0x8FU : 0xBFU;
    } else {
        return 0;
    }
    if (at + length > text.size() || !inRange(byteAt(text, at + 1), secondLow, secondHigh)) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (!inRange(byteAt(text, at + k), 0x80U, 0xBFU)) {
            return 0;
        }
    }
    return length;
}

}  // namespace

// Eight bytes at a time: a byte continues a sequence when its top bit is set and the next is not;
// the marks, one bit in each byte, are summed by a multiplication.
std::size_t characterCount(std::string_view text)
{
    std::size_t continuations = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        const std::uint64_t marks = (word & ~(word << 1) & 0x8080808080808080ULL) >> 7;
        continuations += static_cast<std::size_t>((marks * 0x0101010101010101ULL) >> 56);
    }
    for (; at < text.size(); ++at) {
        continuations += isContinuationByte(text[at]) ? 1U : 0U;
    }
    return text.size() - continuations;
}

std::size_t byteOffsetOfCharacter(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        if (!isContinuationByte(text[at])) {
            if (seen == count) {
                return at;
            }
            ++seen;
        }
    }
    return text.size();
}

std::size_t byteOrderMarkLength(std::string_view text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; }

Utf8Fault firstUtf8Fault(std::string_view text, std::size_t from)
{
    std::size_t i = from;
    while (i < text.size()) {
        if (text.size() - i >= 8) {
            const std::uint64_t marks = bytesToCheck(text, i);
            if (marks == 0) {
                i += 8;
                continue;
            }
            i += firstMarked(marks);
        }
        if (text[i] == '\0') {
            return Utf8Fault{Utf8Fault::Kind::Nul, i};
        }
        const std::size_t length = sequenceLength(text, i);
        if (length == 0) {
            return Utf8Fault{Utf8Fault::Kind::InvalidUtf8, i};
        }
        i += length;
    }
    return Utf8Fault{Utf8Fault::Kind::None, text.size()};
}

}  // namespace scrivix::base
