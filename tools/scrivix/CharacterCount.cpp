/*
 * Measures UTF-8 text in characters without decoding it, by telling the bytes that start a
 * character from those that continue one.
 */
#include "CharacterCount.h"

namespace {

bool continuesASequence(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

}  // namespace

std::size_t CharacterCount::of(std::string_view text)
{
    std::size_t continuations = 0;
    for (const char byte : text) {
        continuations += continuesASequence(byte) ? 1U : 0U;
    }
    return text.size() - continuations;
}

std::size_t CharacterCount::byteOffsetOf(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        if (!continuesASequence(text[at])) {
            // Compared before counting: in "éab", count 1 gives offset 2, past both bytes of "é".
            if (seen == count) {
                return at;
            }
            ++seen;
        }
    }
    return text.size();
}
