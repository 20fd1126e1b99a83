#pragma once

#include <cstddef>
#include <string_view>

// The length of UTF-8 text as the host's strings count it: every byte that does not continue a
// sequence starts a character, so that well-formed text counts its code points.
class CharacterCount {
public:
    static std::size_t of(std::string_view text);
    // The byte offset in text at which its character number count starts; text's size when it
    // has fewer characters.
    static std::size_t byteOffsetOf(std::string_view text, std::size_t count);
};
