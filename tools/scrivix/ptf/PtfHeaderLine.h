#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PtfLineScanner.h"
#include "PtfModel.h"

// The header line of a logical-part block: its opening, the key entries, then the injected
// section's opening and the injected entries when there are any, and its close. An entry is the
// separation character, a name and the separation character (a key entry of an optional key
// property then the optional mark, without a default or with it enclosed in the separation
// character), then padding blanks, and the delimiter before the next entry of its section.
class PtfHeaderLine {
public:
    struct KeyEntry {
        PtfModel::KeyHeading heading;
        long long length = 0;  // characters from its first separation character to its padding
        long long padding = 0;
    };

    struct InjectedEntry {
        std::string name;
        long long nameLength = 0;
        long long padding = 0;
    };

    struct Reading {
        std::vector<KeyEntry> keys;
        std::vector<InjectedEntry> injected;
        std::optional<PtfModel::Problem> problem;  // its line is left 0
        bool delimiterSeen = false;                // the line shows a delimiter
        std::size_t blanksBeforeDelimiter = 0;     // before the delimiter found, when it was found here
    };

    // With delimiterKnown false, the text between the first two entries of a section, after their
    // padding, is taken as the delimiter, and marks.delimiter becomes it.
    static Reading read(std::string_view line, PtfModel::Marks& marks, bool delimiterKnown);

private:
    PtfHeaderLine(std::string_view line, PtfModel::Marks& marks, bool delimiterKnown);

    void readKeySection();
    void readInjectedSection();
    // The name that the separation character at start encloses; nothing, and the fault noted, when
    // there is none.
    std::optional<std::string_view> readName(std::size_t start);
    bool readKeyEntry();
    bool readInjectedEntry();
    bool readOptionalPart(PtfModel::KeyHeading& heading);
    // After an entry: true when its section goes on, with the entry's padding and the delimiter
    // taken; false at the section's end, with the padding taken.
    bool readGap(long long& padding, bool keySection);
    void learnDelimiter(std::size_t from);
    // At an entry that does not start with, or does not close, its separation character.
    void failAtEntry(std::size_t place);
    void fail(std::size_t place, const std::string& problem);

    PtfModel::Marks& marks;
    bool delimiterKnown;
    PtfLineScanner scanner;
    std::size_t end;  // the place of the line's close
    bool injectedFollow = false;
    Reading reading;
};
