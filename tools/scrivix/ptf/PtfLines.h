#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The lines of a part table file. LF ends a line, and so does CR LF, whose CR is then no part of
// the line; text after the last line end is a line of its own. The text must outlive the lines.
class PtfLines {
public:
    explicit PtfLines(std::string_view text);

    std::size_t count() const;
    // The line of index (from 0), without its line end.
    std::string_view at(std::size_t index) const;
    // How many lines end with CR LF.
    std::size_t crLfEnds() const;
    // The lines again, each followed by LF alone: the text as the writer would give it.
    std::string withLfEnds() const;

    // "NAME:LINE:COLUMN" of the byte at byteInLine of the line of index, counted from 1; the column
    // counts characters.
    std::string place(const std::string& name, std::size_t index, std::size_t byteInLine) const;
    // The place where the text ends: after its last line end, or after its last character.
    std::string endPlace(const std::string& name) const;

private:
    std::string_view text;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> ends;  // of each line's text, its line end excluded
    std::size_t crLfCount = 0;
};
