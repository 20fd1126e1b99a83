#pragma once

#include <string>
#include <string_view>

#include "PtfChange.h"

namespace scrivix::compare {

// The lines of `scrivix diff`: a change as one line of text, or as one line of JSON (docs/diff.md
// lists both forms). In a text line a name or a text stands as the file shows it, or, where it
// could be misread (an empty text, blanks at either end, a character below U+0020, a piece that
// the line itself uses to part its fields), as a JSON string in double quotation marks.
class DiffLines {
public:
    static std::string text(const PtfChange& change);
    static std::string json(const PtfChange& change);

    // A text that ends a field or the line: a value, a part name.
    static std::string shownText(std::string_view text);
    // A name or a key text, which a blank follows in the line: quoted with a blank too, and where it
    // reads as the word that names a comment.
    static std::string shownName(std::string_view text);

private:
    static std::string rowLabel(const PtfChange& change);
    static std::string values(const PtfChange& change);
    static std::string keyHeading(const PtfChange& change);
    static std::string oldToNew(const PtfChange& change);
};

}  // namespace scrivix::compare
