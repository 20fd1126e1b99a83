#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PtfLineCursor.h"
#include "PtfModel.h"

namespace scrivix::ptf {

// The header line of a logical-part block: its opening, the key entries, then the injected
// section's opening and the injected entries when there are any, and its close. An entry is the
// separation character, a name and the separation character (a key entry of an optional key
// property then the optional mark, without a default or with it enclosed in the separation
// character), then padding blanks, and the delimiter before the next entry of its section. A name
// may hold the separation character: it ends at the first one after which the line reads on.
class PtfHeaderLineReader {
public:
    struct KeyEntry {
        PtfModel::KeyHeading heading;
        std::size_t nameAt = 0;  // the places of the name and the default in the line
        std::size_t defaultAt = 0;
        long long length = 0;  // characters from its first separation character to its padding
        long long padding = 0;
    };

    struct InjectedEntry {
        std::string name;
        std::size_t nameAt = 0;
        long long nameLength = 0;
        long long padding = 0;
    };

    struct Reading {
        std::vector<KeyEntry> keys;
        std::vector<InjectedEntry> injected;
        std::optional<PtfModel::Problem> problem;  // its line is left 0
        // The place of the first tab outside the names, read as the blank that the writer writes
        // there, if any.
        std::optional<std::size_t> tabAt;
    };

    // line: without blanks at its end. Tabs are read as blanks where neither mark holds one; the
    // names keep theirs.
    static Reading read(std::string_view line, const PtfModel::Marks& marks);
    // What a line may show as the delimiter with a separation character: the texts between the
    // first entry's padding and the next entry of its section, the shortest first, blanks alone
    // last. Nothing where no section holds two entries.
    static std::vector<std::string> delimitersShown(std::string_view line, const std::string& separation);

private:
    PtfHeaderLineReader(std::string_view line, std::string_view original, const PtfModel::Marks& marks);

    static std::vector<std::string> delimitersShownIn(std::string_view line, const std::string& separation);

    static std::optional<std::size_t> tabOutside(std::string_view line, const Reading& reading);
    // The text of the line from from up to to, as the line itself holds it.
    std::string textOf(std::size_t from, std::size_t to) const;

    bool readKeys(std::size_t start);
    bool readInjected(std::size_t start);
    std::size_t firstClose(std::size_t start);
    // After an entry's text and mark, from after on: the section's end, the injected section's
    // opening, or the padding, the delimiter and the next entry. next(padding, nextStart, kind) reads
    // on from there.
    enum class Gap { SectionEnd, InjectedFollow, NextEntry };
    template <typename Next>
    bool readGap(std::size_t after, bool keySection, Next next);
    // The places after an optional key property's mark that its form allows (the place itself
    // without one).
    std::vector<std::size_t> optionalEnds(std::size_t after, std::string& defaultValue, bool& optional,
                                          std::size_t& defaultAt) const;
    // Notes the first way the line fails to read, and gives false; problem makes its text, only for
    // the first.
    template <typename Text>
    bool fail(std::size_t place, Text problem, bool unclosed = false)
    {
        if (!reading.problem) {
            reading.problem = PtfModel::Problem{0, place, std::string(problem()), unclosed};
        }
        return false;
    }

    std::string_view line;
    std::string_view original;
    PtfLineCursor cursor;  // on line
    const PtfModel::Marks& marks;
    std::size_t end;  // the place of the line's close
    std::size_t delimiterOwnBlanks;
    std::size_t tries = 0;
    Reading reading;
};

}  // namespace scrivix::ptf
