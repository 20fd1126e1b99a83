/*
 * Splits one part row from left to right with a single scanner. read() empties the lists, then
 * passes the scanner through the key section, the injected section and the additional section,
 * each leaving the cursor where the next one starts. Beside the key and injected texts it records
 * a Measure, from which the widths of the columns can be told. Where additional pairs follow a
 * comment after a key entry, the last key column's width settles the comment's end, and the row
 * may be deferred until that width is known. The lists hold the latest row only, so a caller takes
 * what it needs before the next read().
 */
#include "PtfPartRow.h"

#include <utility>

#include "PtfSyntax.h"
#include "Utf8.h"

namespace {

// The length is given because a single char has no terminating null that a string_view could find
// its end by.
constexpr std::string_view kRowOpen(&PtfSyntax::kRowOpen, 1);
constexpr std::string_view kCommentOpen = PtfSyntax::kCommentOpen;
constexpr char kCommentClose = PtfSyntax::kCommentClose;
constexpr std::string_view kInjectedOpen = PtfSyntax::kInjectedOpen;
// The opening of the injected section after its first blank, which the closing padding's blanks hold.
constexpr std::string_view kInjectedOpenAfterBlank = kInjectedOpen.substr(1);
constexpr std::string_view kAdditionalOpen = PtfSyntax::kAdditionalOpen;
constexpr std::string_view kAdditionalNext = PtfSyntax::kAdditionalNext;
constexpr std::string_view kAdditionalAssign = PtfSyntax::kAdditionalAssign;

// Widths count characters, while places in the line count bytes, so a text with multibyte
// characters must pass through here before it is compared with a width. The signed result lets
// lengths, paddings and bounds be mixed without wrapping below zero.
long long charactersOf(std::string_view text) { return static_cast<long long>(scrivix::base::characterCount(text)); }

}  // namespace

// marks is kept by reference and must outlive the reader. pairStart copies the separation
// character once, so marks must not change afterwards, or the search for pairs and the reading of
// their values would use different texts.
PtfPartRow::PtfPartRow(const PtfModel::Marks& marks, std::size_t keys, std::size_t injected)
    : marks(marks), keys(keys), injected(injected), pairStart(std::string(kAdditionalAssign) + marks.separation),
      commentThenPairs(kCommentClose + std::string(kAdditionalOpen))
{
}

PtfPartRow::Outcome PtfPartRow::read(std::string_view line, const WidthEvidence* lastKey, bool mayDefer)
{
    // Each row starts from nothing, but failure is not reset: problem() has a meaning only after
    // Failed. After Deferred or Failed the lists may hold the part of the row that was read before
    // it stopped.
    deferred = false;
    keyValues.clear();
    keyEntries.clear();
    comment.reset();
    injectedValues.clear();
    injectedEntries.clear();
    pairs.clear();
    PtfLineScanner scanner(line, marks);
    if (!scanner.take(kRowOpen)) {
        fail(0, "a part row starts with a blank");
        return Outcome::Failed;
    }
    // false stands for two things here, and the deferred flag tells them apart: a row put off has
    // set no problem of its own.
    if (!readKeySection(scanner, lastKey, mayDefer)) {
        return deferred ? Outcome::Deferred : Outcome::Failed;
    }
    if (injected > 0 && !readInjectedSection(scanner)) {
        return Outcome::Failed;
    }
    return readAdditionalSection(scanner) ? Outcome::Read : Outcome::Failed;
}

const std::vector<std::string_view>& PtfPartRow::keyTexts() const { return keyValues; }

// After Read, the measure at an index belongs to the key text at the same index; without key
// entries both lists are empty.
const std::vector<PtfPartRow::Measure>& PtfPartRow::keyMeasures() const { return keyEntries; }

// Unset means that the row has no comment. Where injected entries or the line's end follow, a
// comment with nothing between its marks is set but empty, so test the optional and not the text.
const std::optional<std::string_view>& PtfPartRow::commentText() const { return comment; }

const std::vector<std::string_view>& PtfPartRow::injectedTexts() const { return injectedValues; }

const std::vector<PtfPartRow::Measure>& PtfPartRow::injectedMeasures() const { return injectedEntries; }

const std::vector<std::pair<std::string_view, std::string_view>>& PtfPartRow::additionalPairs() const { return pairs; }

const PtfModel::Problem& PtfPartRow::problem() const { return failure; }

// On success with injected entries, the section's opening has been taken too and the cursor stands
// where the first entry must open. Without them it stands where the additional section's opening
// or the line's end must be, and readAdditionalSection checks that.
bool PtfPartRow::readKeySection(PtfLineScanner& scanner, const WidthEvidence* lastKey, bool mayDefer)
{
    if (keys == 0) {
        // Without key entries the comment follows the row's first blank, and no padding follows it.
        if (scanner.startsWith(kCommentOpen)) {
            // npos as the entry's start tells readComment and firstSectionEnd that no key entry
            // comes before the comment, so no padding is allowed or measured.
            return readComment(scanner, std::string_view::npos, lastKey, mayDefer);
        }
        return injected == 0 || scanner.take(kInjectedOpen) ||
               fail(scanner.at(), "expected " + PtfLineScanner::shown(kInjectedOpen) + " and the injected entries");
    }
    const long long separationLength = charactersOf(marks.separation);
    for (std::size_t k = 0; k < keys; ++k) {
        const std::size_t entryStart = scanner.at();
        std::string_view value;
        if (!readEnclosed(scanner, value)) {
            return false;
        }
        keyValues.push_back(value);
        if (k + 1 == keys) {
            return scanner.startsWith(kCommentOpen) ? readComment(scanner, entryStart, lastKey, mayDefer)
                                                    : readLastKeyEnd(scanner, entryStart);
        }
        const std::optional<std::size_t> padding = scanner.takePaddingAndDelimiter();
        // The separation character is only looked at, not taken: readEnclosed needs it as the
        // opening of the next entry in the next round.
        if (!padding || !scanner.startsWith(marks.separation)) {
            return fail(scanner.at(),
                        "expected the delimiter " + PtfLineScanner::shown(marks.delimiter) + " and the next key entry");
        }
        // Only the closing separation character is counted: a text of 5 characters with a mark of
        // one gives 6. The last key entry counts both of its marks, so the two kinds of length
        // must not be mixed.
        keyEntries.push_back(Measure{charactersOf(value) + separationLength, static_cast<long long>(*padding)});
    }
    return true;
}

// The last key entry without a comment: its closing padding, then the injected section's opening (its
// first blank one more) before the injected entries, or the additional section's opening before the
// additional pairs, or the line's end.
bool PtfPartRow::readLastKeyEnd(PtfLineScanner& scanner, std::size_t entryStart)
{
    const long long length = scanner.charactersFrom(entryStart);
    const std::size_t blanks = scanner.blanksAhead();
    const std::size_t after = scanner.at() + blanks;
    if (injected > 0) {
        // The blanks ahead include the first blank of the injected section's opening, so at least
        // one is needed. With three blanks ahead, two are padding; with none, the measure below
        // would become -1.
        if (blanks == 0 || !scanner.startsWithAt(after, kInjectedOpenAfterBlank)) {
            return fail(after, "expected " + PtfLineScanner::shown(kInjectedOpen) + " and the injected entries");
        }
        keyEntries.push_back(Measure{length, static_cast<long long>(blanks) - 1});
        scanner.moveTo(after + kInjectedOpenAfterBlank.size());
        return true;
    }
    if (after != scanner.line().size() && !scanner.startsWithAt(after, kAdditionalOpen)) {
        return fail(after, "expected " + PtfLineScanner::shown(kAdditionalOpen) +
                               " and the additional properties, or the line's end");
    }
    keyEntries.push_back(Measure{length, static_cast<long long>(blanks)});
    scanner.moveTo(after);
    return true;
}

// A comment holds no separation character, so the first one after it opens the first injected
// entry (after the injected section's opening), or an assignment and one open the first additional
// value; without either the comment runs to the end.
bool PtfPartRow::readComment(PtfLineScanner& scanner, std::size_t entryStart, const WidthEvidence* lastKey,
                             bool mayDefer)
{
    const std::string_view line = scanner.line();
    const std::size_t commentStart = scanner.at() + kCommentOpen.size();
    const bool keyEntry = entryStart != std::string_view::npos;
    std::size_t end = std::string_view::npos;
    if (injected > 0) {
        const std::size_t nextSeparation = scanner.findSeparation(commentStart);
        // The distance leaves at least one byte for the comment's close and keeps the subtraction
        // from reaching back before the comment. With an opening of three bytes and a comment
        // starting at 10, the separation character must stand at 14 or later.
        if (nextSeparation != std::string_view::npos && nextSeparation >= commentStart + 1 + kInjectedOpen.size() &&
            scanner.startsWithAt(nextSeparation - kInjectedOpen.size(), kInjectedOpen)) {
            end = nextSeparation - kInjectedOpen.size();
        }
    } else if (line.find(pairStart, commentStart) == std::string_view::npos) {
        end = line.size();
    } else if (!keyEntry) {
        end = firstSectionEnd(scanner, commentStart, entryStart, std::nullopt);
    } else if (lastKey != nullptr && lastKey->pinned()) {
        end = sectionEndOfWidth(scanner, commentStart, entryStart, *lastKey->pinned());
    } else if (mayDefer) {
        // The row's key texts are already stored, but neither the comment nor the last measure is.
        // The caller has to read the whole line again.
        deferred = true;
        return false;
    } else {
        end = firstSectionEnd(scanner, commentStart, entryStart, lastKey != nullptr ? lastKey->bound() : std::nullopt);
    }
    if (end == std::string_view::npos) {
        return fail(commentStart, injected > 0 ? "expected " + PtfLineScanner::shown(kCommentClose) + ", " +
                                                     PtfLineScanner::shown(kInjectedOpen) +
                                                     " and the injected entries after the comment"
                                               : "expected " + PtfLineScanner::shown(kCommentClose) + " and " +
                                                     PtfLineScanner::shown(kAdditionalOpen) + " after the comment");
    }
    // Going back from the section's end splits the closing padding from the comment, so blanks
    // inside the comment's own text are kept. The stop at commentStart keeps the check below from
    // taking a character of the comment's opening for its close.
    std::size_t close = end;
    while (close > commentStart && line[close - 1] == ' ') {
        --close;
    }
    if (close == commentStart || line[close - 1] != kCommentClose) {
        return fail(commentStart, "the comment that " + PtfLineScanner::shown(kCommentOpen) +
                                      " opens is not closed by " + PtfLineScanner::shown(kCommentClose));
    }
    if (!keyEntry && close != end) {
        return fail(close, "blanks after a comment that follows no key entry");
    }
    comment = line.substr(commentStart, close - 1 - commentStart);
    if (keyEntry) {
        // The cursor goes to the comment's close first, so that the length counts the entry
        // through its comment and leaves the padding out.
        scanner.moveTo(close);
        keyEntries.push_back(Measure{scanner.charactersFrom(entryStart), static_cast<long long>(end - close)});
    }
    scanner.moveTo(end);
    if (injected > 0) {
        scanner.take(kInjectedOpen);
    }
    return true;
}

// With the width known, the key section of a comment that fits ends width + 1 characters after the
// last key entry's start; one that does not fit has no padding and its close lies at least width
// characters after that start.
std::size_t PtfPartRow::sectionEndOfWidth(const PtfLineScanner& scanner, std::size_t commentStart,
                                          std::size_t entryStart, long long width) const
{
    const std::string_view line = scanner.line();
    const std::string_view entry = line.substr(entryStart);
    const std::size_t characters = width < 0 ? 0 : static_cast<std::size_t>(width);
    // One more than the width, since an entry that just fits still has one blank. With width 10,
    // an entry of 7 characters has 4 blanks and one of 10 has 1, and both sections end 11
    // characters after the entry's start.
    const std::size_t fitting = entryStart + scrivix::base::byteOffsetOfCharacter(entry, characters + 1);
    if (fitting < line.size() && fitting > commentStart && line[fitting - 1] == ' ' &&
        scanner.startsWithAt(fitting, kAdditionalOpen)) {
        std::size_t close = fitting;
        while (close > commentStart && line[close - 1] == ' ') {
            --close;
        }
        if (line[close - 1] == kCommentClose && charactersOf(line.substr(entryStart, close - entryStart)) <= width) {
            return fitting;
        }
    }
    // An entry too long for the width has its close at character index width or later: with width
    // 10, one of 11 characters closes at index 10. Starting there skips earlier places inside the
    // comment that look like its end.
    std::size_t from = entryStart + scrivix::base::byteOffsetOfCharacter(entry, characters);
    from = from < commentStart ? commentStart : from;
    const std::size_t overflowing = line.find(commentThenPairs, from);
    // The found place is the close itself, and the section ends one byte after it. If the width
    // explains neither form, the first end that the text alone allows is taken.
    return overflowing != std::string_view::npos ? overflowing + 1
                                                 : firstSectionEnd(scanner, commentStart, entryStart, std::nullopt);
}

// The first close of a comment after the comment's start that the additional section's opening
// follows: right after it without a key entry, after the closing padding with one. The writer writes no comment that is empty or blank, and an
// entry with padding pins the width, which must keep within the bound that other lines set.
std::size_t PtfPartRow::firstSectionEnd(const PtfLineScanner& scanner, std::size_t commentStart, std::size_t entryStart,
                                        std::optional<long long> bound) const
{
    const std::string_view line = scanner.line();
    const bool keyEntry = entryStart != std::string_view::npos;
    // The search for the close begins after the first character that is not whitespace, so a close
    // character standing first counts as text of the comment.
    const std::size_t shown = line.find_first_not_of(" \t\v\f", commentStart);
    if (shown == std::string_view::npos) {
        return shown;
    }
    for (std::size_t close = line.find(kCommentClose, shown + 1); close != std::string_view::npos;
         close = line.find(kCommentClose, close + 1)) {
        std::size_t after = close + 1;
        while (keyEntry && after < line.size() && line[after] == ' ') {
            ++after;
        }
        if (!scanner.startsWithAt(after, kAdditionalOpen)) {
            continue;
        }
        const long long padding = static_cast<long long>(after - close - 1);
        // Padding of 4 after 7 characters shows a width of 7 + 4 - 1 = 10: a bound of 10 accepts
        // this end, a bound of 9 sends the search to the next close. An entry without padding pins
        // nothing and is accepted. The test for zero must come first: without a key entry the
        // padding is zero, and substr would throw on an entryStart of npos.
        if (padding == 0 || !bound ||
            charactersOf(line.substr(entryStart, close + 1 - entryStart)) + padding - 1 <= *bound) {
            return after;
        }
    }
    return std::string_view::npos;
}

// Expects the cursor on the first entry's separation character, as the key section leaves it. Each
// entry but the last needs the delimiter and a further entry after it; the last is padded up to
// the additional section's opening or the line's end.
bool PtfPartRow::readInjectedSection(PtfLineScanner& scanner)
{
    const long long separationLength = charactersOf(marks.separation);
    for (std::size_t j = 0; j < injected; ++j) {
        std::string_view value;
        if (!readEnclosed(scanner, value)) {
            return false;
        }
        injectedValues.push_back(value);
        Measure measure{charactersOf(value) + separationLength, 0};
        if (j + 1 < injected) {
            const std::optional<std::size_t> padding = scanner.takePaddingAndDelimiter();
            if (!padding || !scanner.startsWith(marks.separation)) {
                return fail(scanner.at(), "expected the delimiter " + PtfLineScanner::shown(marks.delimiter) +
                                              " and the next injected entry");
            }
            measure.padding = static_cast<long long>(*padding);
        } else {
            const std::size_t blanks = scanner.blanksAhead();
            const std::size_t after = scanner.at() + blanks;
            if (after != scanner.line().size() && !scanner.startsWithAt(after, kAdditionalOpen)) {
                return fail(after, "expected " + PtfLineScanner::shown(kAdditionalOpen) +
                                       " and the additional properties, or the line's end");
            }
            measure.padding = static_cast<long long>(blanks);
            scanner.moveTo(after);
        }
        injectedEntries.push_back(measure);
    }
    return true;
}

// A name holds no separation character, so it ends at the first assignment that one follows.
bool PtfPartRow::readAdditionalSection(PtfLineScanner& scanner)
{
    if (scanner.atEnd()) {
        return true;
    }
    if (!scanner.take(kAdditionalOpen)) {
        return fail(scanner.at(), "expected " + PtfLineScanner::shown(kAdditionalOpen) +
                                      " and the additional properties, or the line's end");
    }
    const std::string_view line = scanner.line();
    while (true) {
        const std::size_t nameStart = scanner.at();
        // Searching for the assignment together with the separation character lets a name hold the
        // assignment's text by itself.
        const std::size_t equals = line.find(pairStart, nameStart);
        if (equals == std::string_view::npos) {
            return fail(nameStart, "expected an additional property: NAME" + std::string(kAdditionalAssign) +
                                       marks.separation + "VALUE" + marks.separation);
        }
        // Moves past the assignment only, because readEnclosed must find the separation character
        // that opens the value.
        scanner.moveTo(equals + kAdditionalAssign.size());
        std::string_view value;
        if (!readEnclosed(scanner, value)) {
            return false;
        }
        pairs.emplace_back(line.substr(nameStart, equals - nameStart), value);
        if (scanner.atEnd()) {
            return true;
        }
        // Once this is taken, another pair has to follow: a row that ends right after it fails at
        // the search for the next name.
        if (!scanner.take(kAdditionalNext)) {
            return fail(scanner.at(), "expected " + PtfLineScanner::shown(kAdditionalNext) +
                                          " and the next additional property, or the line's end");
        }
    }
}

bool PtfPartRow::readEnclosed(PtfLineScanner& scanner, std::string_view& text)
{
    const std::size_t start = scanner.at();
    const std::optional<std::string_view> enclosed = scanner.takeEnclosed();
    if (enclosed) {
        text = *enclosed;
        return true;
    }
    if (scanner.startsWith(marks.separation)) {
        fail(start, "the text that " + PtfLineScanner::shown(marks.separation) + " opens here is not closed");
        // Set after fail(), which replaces the whole problem and would clear the flag again.
        failure.unclosed = true;
        return false;
    }
    return fail(start, "expected " + PtfLineScanner::shown(marks.separation));
}

// Returns false so that a reading method can report and give up in one statement. The place is a
// byte offset in the line, not a count of characters.
bool PtfPartRow::fail(std::size_t place, std::string text)
{
    failure = PtfModel::Problem{0, place, std::move(text)};
    return false;
}
