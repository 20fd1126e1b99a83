#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "PtfLineScanner.h"
#include "PtfModel.h"
#include "WidthEvidence.h"

// A part row line of a logical-part block: a blank; the key entries, the last one with the comment
// and the closing padding; the injected section's opening and the injected entries when the header
// has any; the additional section's opening and the additional pairs, each NAME, the assignment and
// VALUE in the separation character, when the row has any.
// One reader serves every row of a block, so that its lists keep their room from row to row.
class PtfPartRow {
public:
    enum class Outcome { Read, Deferred, Failed };

    // An entry as its padding shows it: for the last key entry, its characters from its first
    // separation character through the comment; for every other entry, its text's characters and
    // the closing separation character's.
    struct Measure {
        long long length = 0;
        long long padding = 0;
    };

    PtfPartRow(const PtfModel::Marks& marks, std::size_t keys, std::size_t injected);

    // Reads a line. lastKey is what the lines read so far show of the last key column's width (null
    // without key columns): where a comment is followed by additional pairs and no injected entries,
    // only the width tells where the comment ends. Without a width pinned, a row with mayDefer gives
    // Deferred, to be read again once the other rows have told it; otherwise the shortest comment
    // that the bound on the width allows is taken.
    Outcome read(std::string_view line, const WidthEvidence* lastKey, bool mayDefer);

    const std::vector<std::string_view>& keyTexts() const;
    const std::vector<Measure>& keyMeasures() const;
    const std::optional<std::string_view>& commentText() const;
    const std::vector<std::string_view>& injectedTexts() const;
    const std::vector<Measure>& injectedMeasures() const;
    const std::vector<std::pair<std::string_view, std::string_view>>& additionalPairs() const;
    // Of a row that failed; its line is left 0.
    const PtfModel::Problem& problem() const;

private:
    bool readKeySection(PtfLineScanner& scanner, const WidthEvidence* lastKey, bool mayDefer);
    bool readLastKeyEnd(PtfLineScanner& scanner, std::size_t entryStart);
    bool readComment(PtfLineScanner& scanner, std::size_t entryStart, const WidthEvidence* lastKey, bool mayDefer);
    std::size_t sectionEndOfWidth(const PtfLineScanner& scanner, std::size_t commentStart, std::size_t entryStart,
                                  long long width) const;
    std::size_t firstSectionEnd(const PtfLineScanner& scanner, std::size_t commentStart, std::size_t entryStart,
                                std::optional<long long> bound) const;
    bool readInjectedSection(PtfLineScanner& scanner);
    bool readAdditionalSection(PtfLineScanner& scanner);
    bool readEnclosed(PtfLineScanner& scanner, std::string_view& text);
    bool fail(std::size_t place, std::string text);

    const PtfModel::Marks& marks;
    std::size_t keys;
    std::size_t injected;
    std::string pairStart;         // the additional pair's assignment and the separation character
    std::string commentThenPairs;  // the close of a comment and the additional section's opening
    bool deferred = false;
    std::vector<std::string_view> keyValues;
    std::vector<Measure> keyEntries;
    std::optional<std::string_view> comment;
    std::vector<std::string_view> injectedValues;
    std::vector<Measure> injectedEntries;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    PtfModel::Problem failure{0, 0, std::string()};
};
