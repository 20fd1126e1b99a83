#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scrivix::ptf {

// One line of a block as its readers go along it: whether a text stands at a place, the blanks of
// padding after or before a place, the characters between two places, the place a count of
// characters on. Places are byte offsets in the line; lengths count characters as the writer's
// strings count them. The line readers (the header line's and the part rows') share it, each keeping
// places of its own, so that a reader can try one end of a text and, where the rest does not read,
// the next.
class PtfLineCursor {
public:
    PtfLineCursor() = default;
    explicit PtfLineCursor(std::string_view line) : text(line) {}

    std::string_view line() const { return text; }

    bool startsWithAt(std::size_t at, std::string_view piece) const
    {
        return at <= text.size() && text.size() - at >= piece.size() && text.compare(at, piece.size(), piece) == 0;
    }
    // The blanks from from on, up to limit at most.
    std::size_t blanksFrom(std::size_t from, std::size_t limit = std::string_view::npos) const
    {
        const std::size_t stop = limit < text.size() ? limit : text.size();
        std::size_t at = from;
        while (at < stop && text[at] == ' ') {
            ++at;
        }
        return at - from;
    }
    // The blanks that end at end, none of them before from.
    std::size_t blanksBefore(std::size_t end, std::size_t from) const
    {
        std::size_t at = end;
        while (at > from && text[at - 1] == ' ') {
            --at;
        }
        return end - at;
    }
    long long charactersBetween(std::size_t from, std::size_t to) const;
    // The place count characters after from; npos where the line ends before.
    std::size_t afterCharacters(std::size_t from, long long count) const;

    // A text in double quotation marks, as a problem names it.
    static std::string shown(std::string_view text);
    static std::string shown(char c);
    // Texts that a problem names as what it expected, each shown once: "a", "b" or "c".
    static std::string alternatives(const std::vector<std::string_view>& texts);

private:
    std::string_view text;
};

}  // namespace scrivix::ptf
