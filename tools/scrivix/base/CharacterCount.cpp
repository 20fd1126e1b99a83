#include "CharacterCount.h"

#include <cstdint>
#include <cstring>

namespace {

bool continuesASequence(char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U; }

}  // namespace

// Eight bytes at a time: a byte continues a sequence when its top bit is set and the next is not;
// the marks, one bit in each byte, are summed by a multiplication.
std::size_t CharacterCount::of(std::string_view text)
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
        continuations += continuesASequence(text[at]) ? 1U : 0U;
    }
    return text.size() - continuations;
}

std::size_t CharacterCount::byteOffsetOf(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        if (!continuesASequence(text[at])) {
            if (seen == count) {
                return at;
            }
            ++seen;
        }
    }
    return text.size();
}
