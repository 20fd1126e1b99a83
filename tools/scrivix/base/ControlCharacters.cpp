#include "ControlCharacters.h"

#include <cstdint>
#include <cstring>

namespace scrivix::base {

namespace {

// Of the eight bytes from at, the high bit of each that is below 0x20, and perhaps of a byte above
// such a one: 0 means that none of them is a control character.
std::uint64_t controlsAmong(std::string_view text, std::size_t at)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    return (word - ones * 0x20U) & ~word & (ones * 0x80U);
}

}  // namespace

std::size_t firstControlCharacter(std::string_view text, std::string_view allowed, std::size_t from)
{
    std::size_t at = from;
    while (at < text.size()) {
        if (text.size() - at >= 8 && controlsAmong(text, at) == 0) {
            at += 8;
            continue;
        }
        const std::size_t end = text.size() - at >= 8 ? at + 8 : text.size();
        for (; at < end; ++at) {
            if (isControlCharacter(text[at]) && allowed.find(text[at]) == std::string_view::npos) {
                return at;
            }
        }
    }
    return text.size();
}

}  // namespace scrivix::base
