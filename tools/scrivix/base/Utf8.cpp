#include "Utf8.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <cstring>

namespace scrivix::base {

namespace {

unsigned char byteAt(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]); }

bool inRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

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

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// How many bytes of a word have their high bit set in marks, which has no other bits.
std::size_t markedCount(std::uint64_t marks) { return static_cast<std::size_t>((((marks >> 7) * kOnes) >> 56)); }

// One byte of scanUtf8 that the eight-byte test marked, or one of the last bytes; how far it reads,
// 0 at a fault.
std::size_t scanByte(std::string_view text, std::size_t at, Utf8Scan& scan)
{
    const unsigned char byte = byteAt(text, at);
    if (byte >= 0x20U && byte < 0x80U) {
        return 1;
    }
    if (byte == 0) {
        scan.fault = Utf8Fault{Utf8Fault::Kind::Nul, at};
        return 0;
    }
    if (byte < 0x20U) {
        ++scan.controls;
        return 1;
    }
    const std::size_t length = sequenceLength(text, at);
    if (length == 0) {
        scan.fault = Utf8Fault{Utf8Fault::Kind::InvalidUtf8, at};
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

char32_t codePointAt(std::string_view text, std::size_t at, std::size_t& length)
{
    const unsigned char lead = byteAt(text, at);
    length = lead < 0x80U ? 1 : lead < 0xE0U ? 2 : lead < 0xF0U ? 3 : 4;
    if (at + length > text.size()) {
        length = 1;
        return lead;
    }
    char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1FU : length == 3 ? lead & 0x0FU : lead & 0x07U;
    for (std::size_t k = 1; k < length; ++k) {
        point = (point << 6) | (byteAt(text, at + k) & 0x3FU);
    }
    return point;
}

bool isLetterOrDigit(char32_t codePoint)
{
    if (codePoint < 0x80U) {
        return (codePoint >= 'a' && codePoint <= 'z') || (codePoint >= 'A' && codePoint <= 'Z') ||
               (codePoint >= '0' && codePoint <= '9');
    }
    // Made once and kept for the process's life; no global locale is changed.
    static const locale_t classes = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return classes != static_cast<locale_t>(nullptr) && ::iswalnum_l(static_cast<wint_t>(codePoint), classes) != 0;
}

std::size_t byteOrderMarkLength(std::string_view text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; }

Utf8Fault firstUtf8Fault(std::string_view text, std::size_t from) { return scanUtf8(text, from).fault; }

// Eight bytes at a time, as firstUtf8Fault, where a byte below 0x20 marks its eight bytes too: a
// word of ASCII alone is then taken whole, its control characters counted by their lanes.
Utf8Scan scanUtf8(std::string_view text, std::size_t from)
{
    Utf8Scan scan;
    scan.fault.offset = text.size();
    std::size_t i = from;
    while (i < text.size()) {
        if (text.size() - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            const std::uint64_t marks = ((word - kOnes * 0x20U) | word) & kHighBits;
            if (marks == 0) {
                i += 8;
                continue;
            }
            if ((word & kHighBits) == 0 && ((word - kOnes) & ~word & kHighBits) == 0) {
                // ASCII without NUL: each lane below 0x20 is a control character, borrowing from none.
                scan.controls += markedCount(~((word | kHighBits) - kOnes * 0x20U) & kHighBits);
                i += 8;
                continue;
            }
            i += firstMarked(marks);
        }
        const std::size_t length = scanByte(text, i, scan);
        if (length == 0) {
            return scan;
        }
        i += length;
    }
    return scan;
}

}  // namespace scrivix::base
