#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace scrivix::ptf {

// What the lines of a block show of the width of one key or injected column. An entry followed by
// blanks pins the width exactly; an entry that fills its room without blanks only bounds it from
// above, since a text longer than its column is written whole.
class WidthEvidence {
public:
    // An entry of length characters padded with width - length + 1 blanks when it fits: header
    // entries, and the last key entry of a part row with its comment.
    void padsToWidthPlusOne(long long length, long long padding);
    // An entry whose text of length characters (its closing separation character included) is
    // padded to the width: key entries before the last and injected entries of part rows.
    void padsToWidth(long long length, long long padding);

    // Takes in what other entries of the same column show.
    void include(const WidthEvidence& other);

    // The width that most entries pin, if any pins one.
    std::optional<long long> pinned() const;
    // The least of the bounds, if any entry sets one.
    std::optional<long long> bound() const;

private:
    void pin(long long width);
    void atMost(long long width);

    std::vector<std::pair<long long, std::size_t>> pins;  // width, entries pinning it
    std::optional<long long> least;
};

}  // namespace scrivix::ptf
