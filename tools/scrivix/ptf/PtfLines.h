#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scrivix::ptf {

// The lines of a part table file. LF ends a line, and so does CR LF, whose CR is then no part of
// the line; text after the last line end is a line of its own. A UTF-8 byte-order mark at the start
// is no part of the first line either. The text must outlive the lines.
class PtfLines {
public:
    explicit PtfLines(std::string_view text);

    std::size_t count() const;
    // The whole text, the byte-order mark included.
    std::string_view text() const { return whole; }
    // The line of index (from 0), without its line end.
    std::string_view at(std::size_t index) const;
    // The line without the blanks and tabs at its end.
    std::string_view trimmed(std::size_t index) const;
    // The trimmed line after its first skip bytes (a PART line's opening): empty where the trimming
    // took some of them, as it takes the blank that ends the opening when nothing follows.
    std::string_view trimmedAfter(std::size_t index, std::size_t skip) const;
    // Whether the line holds nothing but blanks and tabs (or nothing).
    bool isBlank(std::size_t index) const;
    // How many lines end with CR LF, and whether the line of index does.
    std::size_t crLfEnds() const;
    bool endsWithCrLf(std::size_t index) const;
    // Whether every line end is CR LF (and there is one at least).
    bool allCrLf() const;
    // The length of the byte-order mark before the first line: 3 or 0.
    std::size_t byteOrderMark() const;
    // The text again, each CR LF as LF: the text as the writer would give it where every line ends
    // with CR LF.
    std::string withLfEnds() const;

    // "NAME:LINE:COLUMN" of the byte at byteInLine of the line of index, counted from 1; the column
    // counts characters.
    std::string place(const std::string& name, std::size_t index, std::size_t byteInLine) const;
    // The place where the text ends: after its last line end, or after its last character.
    std::string endPlace(const std::string& name) const;

private:
    std::string_view whole;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> ends;  // of each line's text, its line end excluded
    std::vector<std::size_t> crLfLines;
    std::size_t lineEnds = 0;
    std::size_t markLength = 0;
};

}  // namespace scrivix::ptf
