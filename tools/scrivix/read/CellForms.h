#pragma once

#include <optional>
#include <string>
#include <string_view>

// The table cells that show a given text in a key or injected entry. The writer strips such a cell
// of one pair of "'" around it and then of one pair of '"', so a text shows from itself when no
// quote pair encloses it, from itself in '"' always, and from that in "'" always: three cells, each
// two characters longer than the one before (the first missing for an enclosed text).
namespace scrivix::read {

// The shortest cell that shows text.
std::string shortestCell(std::string_view text);
// The next longer cell that shows what cell shows; nothing after the longest.
std::optional<std::string> longerCell(const std::string& cell);
// Whether a pair of quote encloses text (two characters at least).
bool enclosedIn(std::string_view text, char quote);

}  // namespace scrivix::read
