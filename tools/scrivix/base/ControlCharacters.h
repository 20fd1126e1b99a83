#pragma once

#include <cstddef>
#include <string_view>

// The C0 control characters of a text, U+0000 to U+001F: what breaks a line or is no text of one. A
// control character is one byte in UTF-8, and no byte of another character is one.
namespace scrivix::base {

constexpr bool isControlCharacter(char c) { return static_cast<unsigned char>(c) < 0x20U; }

// The offset of the first control character of text from byte from on that allowed does not hold;
// text's size when there is none.
std::size_t firstControlCharacter(std::string_view text, std::string_view allowed = {}, std::size_t from = 0);

}  // namespace scrivix::base
