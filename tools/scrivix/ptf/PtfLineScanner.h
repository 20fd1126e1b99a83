#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PtfModel.h"

namespace scrivix::ptf {

// Reads along one line of a block: the texts enclosed in the separation character, the blanks of
// padding and the delimiter. Places are byte offsets in the line; lengths count characters as the
// writer's strings count them.
class PtfLineScanner {
public:
    // The marks are read at each use: a reader may still be finding the delimiter.
    PtfLineScanner(std::string_view line, const PtfModel::Marks& marks);

    std::size_t at() const;
    void moveTo(std::size_t place);
    bool atEnd() const;
    std::string_view line() const;
    bool startsWith(std::string_view text) const;
    bool startsWithAt(std::size_t place, std::string_view text) const;
    // Moves past text when the line goes on with it.
    bool take(std::string_view text);
    // The number of blanks from the current place on; the place stays.
    std::size_t blanksAhead() const;
    // At an opening separation character: moves past it, the text it encloses and the closing one,
    // and gives the text. Nothing when the line does not close it; the place then stays.
    std::optional<std::string_view> takeEnclosed();
    // After an entry: moves past its padding blanks and the delimiter, and gives the number of
    // padding blanks (those before the delimiter's own leading blanks). Nothing, and the place
    // stays, when no delimiter follows the blanks.
    std::optional<std::size_t> takePaddingAndDelimiter();
    // The place of the first separation character from place on; npos when there is none.
    std::size_t findSeparation(std::size_t place) const;
    // Characters of the line from first up to the current place.
    long long charactersFrom(std::size_t first) const;

    // The text in double quotation marks, as a problem names it.
    static std::string shown(std::string_view text);
    // Texts that a problem names as what it expected, each shown once: "a", "b" or "c".
    static std::string alternatives(const std::vector<std::string_view>& texts);
    static std::string shown(char c);

private:
    std::size_t closingSeparation(std::size_t textStart) const;

    std::string_view text;
    const PtfModel::Marks& marks;
    std::size_t place = 0;
};

}  // namespace scrivix::ptf
