#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PtfLineCursor.h"
#include "PtfModel.h"

namespace scrivix::ptf {

// A part row line of a logical-part block: a blank; the key entries, the last one with the comment
// and the closing padding; the injected section's opening and the injected entries when the header
// has any; the additional section's opening and the additional pairs, each NAME, the assignment and
// VALUE in the separation character, when the row has any.
//
// Texts, comments and values may hold the separation character, the delimiter and pieces of the
// line's syntax, so each end of a text is one of several that the line offers: the one that the
// column's width gives where the lines have shown the width, else the first after which the rest of
// the line reads, trying the next where it does not. A comment and a last value run to what follows
// them, so they need no width. Blanks or tabs at the line's end, and a tab for the row's first blank,
// are whitespace that the writer writes as blanks, or not at all: the row is read, and they are noted;
// so are tabs as padding or for the blanks of the line's syntax (the texts keep their own), and a
// row without its first blank, read as if it had it.
// One reader serves every row of a block, so that its lists keep their room from row to row.
class PtfPartRowReader {
public:
    enum class Outcome { Read, Deferred, Failed };

    // A width not known yet.
    static constexpr long long kUnknownWidth = -1;

    // An entry as its padding shows it: for the last key entry, its characters from its first
    // separation character through the comment; for every other entry, its text's characters and
    // the closing separation character's.
    struct Measure {
        long long length = 0;
        long long padding = 0;
    };

    PtfPartRowReader(const PtfModel::Marks& marks, std::size_t keys, std::size_t injected);

    // Reads a line. widths: of each key column and then each injected column, the width that the
    // lines read so far pin (kUnknownWidth where none), or null when none is known. Where a comment
    // is followed by additional pairs and no injected entries, only the last key column's width
    // tells where the comment ends: without it, a row with mayDefer that the line lets end more than
    // one way gives Deferred, to be read again once the other rows have told it; otherwise the
    // shortest comment is taken.
    Outcome read(std::string_view line, const std::vector<long long>* widths, bool mayDefer);

    const std::vector<std::string_view>& keyTexts() const;
    const std::vector<Measure>& keyMeasures() const;
    // The comment, when the line shows one.
    bool hasComment() const;
    std::string_view commentText() const;
    const std::vector<std::string_view>& injectedTexts() const;
    const std::vector<Measure>& injectedMeasures() const;
    const std::vector<std::pair<std::string_view, std::string_view>>& additionalPairs() const;
    // Of a row read: what of it the writer does not write; their lines are left 0.
    const std::vector<PtfModel::Problem>& notes() const;
    // Of a row that failed; its line is left 0.
    const PtfModel::Problem& problem() const;

private:
    // Where a text that its separation character opens at start may end: the place of the closing
    // separation character, and where the entry's padding ends.
    struct End {
        std::size_t close = 0;
        std::size_t padEnd = 0;
    };

    void takeTextsFrom(std::string_view text);
    static std::string commentNotClosed();
    template <typename Measured>
    bool readUnclosedComment(std::size_t commentStart, Measured measured);
    bool readKey(std::size_t k, std::size_t start);
    bool readLastKey(std::size_t start);
    bool readLastKeyEndingAt(std::size_t start, std::size_t sectionEnd, bool fitting);
    bool readWithoutKeys(std::size_t at);
    bool readAfterKeys(std::size_t at);
    bool readInjected(std::size_t j, std::size_t start);
    bool readTail(std::size_t at);
    bool readPair(std::size_t nameStart);
    bool readPairsByTheirEnds(std::size_t nameStart);
    std::size_t valueEndFor(std::size_t nameStart) const;
    // The entry that start opens, ending where the rest of the line reads, the width's end tried
    // first: next(end) reads on and says whether the rest reads. endsWithDelimiter: the entry is
    // followed by its padding, the delimiter and the next entry (nextEntry names it in a problem);
    // otherwise by its padding and the additional section or the line's end.
    template <typename Continue>
    bool readEntry(std::size_t start, long long width, bool endsWithDelimiter, const char* nextEntry, Continue next);
    bool entryEndsAt(std::size_t start, std::size_t padEnd, bool endsWithDelimiter, End& end) const;
    std::size_t afterEntry(std::size_t padEnd, bool endsWithDelimiter) const;
    // The key text and the comment of the last key entry that runs from start to textEnd (its
    // padding cut off); false when the text does not end with the separation character or a comment.
    bool splitLastKey(std::size_t start, std::size_t textEnd);
    std::size_t sectionEndAfter(std::size_t from) const;
    bool takesAnotherTry();
    bool atLineEnd(std::size_t at);
    long long width(std::size_t column) const;
    // Notes the first way the line fails to read, and gives false; text makes the problem's text, only
    // for the first.
    template <typename Text>
    bool fail(std::size_t place, Text text, bool unclosed = false)
    {
        if (!failed) {
            failure = PtfModel::Problem{0, place, std::string(text()), unclosed};
            failed = true;
        }
        return false;
    }

    const PtfModel::Marks& marks;
    std::size_t keys;
    std::size_t injected;
    long long separationLength;
    std::size_t delimiterOwnBlanks;
    std::string injectedStart;  // the injected section's opening and the separation character
    std::string pairStart;      // the additional pair's assignment and the separation character
    bool tabsInMarks;
    std::string_view line;
    PtfLineCursor cursor;  // on line
    std::string blanked;   // the line with blanks for its tabs, where it is read so
    const std::vector<long long>* widths = nullptr;
    std::size_t tries = 0;
    bool mayDefer = false;
    bool deferred = false;
    bool failed = false;
    std::vector<std::string_view> keyValues;
    std::vector<Measure> keyEntries;
    bool comment = false;
    std::string_view commentValue;
    std::vector<std::string_view> injectedValues;
    std::vector<Measure> injectedEntries;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    std::vector<PtfModel::Problem> rowNotes;
    // What readPairsByTheirEnds knows of the line, once it is needed: the places of its separation
    // characters and of its pairs' assignments, and for each separation character the first one
    // from it on after which the rest of the line reads.
    struct PairEnds {
        std::vector<std::size_t> closes;
        std::vector<std::size_t> assignments;
        std::vector<std::size_t> firstGood;
    };
    std::optional<PairEnds> pairEnds;
    std::size_t pairEndsTried = 0;
    PtfModel::Problem failure{0, 0, std::string()};
};

}  // namespace scrivix::ptf
