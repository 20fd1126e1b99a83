#include "PtfPartRowReader.h"

#include <algorithm>
#include <utility>

#include "PtfLayout.h"
#include "PtfLineCursor.h"
#include "PtfSyntax.h"
#include "Utf8.h"

namespace scrivix::ptf {

namespace {

using PtfLayout::Padding;

constexpr char kRowOpen = PtfSyntax::kRowOpen;
// A tab that an editor put for the row's first blank.
constexpr char kTab = '\t';
constexpr std::string_view kCommentOpen = PtfSyntax::kCommentOpen;
constexpr char kCommentClose = PtfSyntax::kCommentClose;
constexpr std::string_view kInjectedOpen = PtfSyntax::kInjectedOpen;
constexpr std::string_view kAdditionalOpen = PtfSyntax::kAdditionalOpen;
constexpr std::string_view kAdditionalNext = PtfSyntax::kAdditionalNext;
constexpr std::string_view kAdditionalAssign = PtfSyntax::kAdditionalAssign;

// The ends of one text that are tried beyond the one its width gives, and the ends tried in a line
// beyond one for each entry: a line that still does not read is kept whole.
constexpr std::size_t kMostEnds = 16;
constexpr std::size_t kMostTries = 512;
// The ends of the values of a row's additional pairs that are tried one by one, before they are
// found from the line's end instead.
constexpr std::size_t kMostPairEnds = 64;
constexpr std::size_t kNone = std::string_view::npos;

const char* const kBlanksAtTheEnd = "blanks at the end of the line, which the writer does not write";

bool isWhitespace(char c) { return c == ' ' || c == kTab; }

}  // namespace

PtfPartRowReader::PtfPartRowReader(const PtfModel::Marks& marks, std::size_t keys, std::size_t injected)
    : marks(marks), keys(keys), injected(injected),
      separationLength(static_cast<long long>(base::characterCount(marks.separation))),
      delimiterOwnBlanks(marks.delimiter.find_first_not_of(' ') == std::string::npos
                             ? marks.delimiter.size()
                             : marks.delimiter.find_first_not_of(' ')),
      injectedStart(std::string(kInjectedOpen) + marks.separation),
      pairStart(std::string(kAdditionalAssign) + marks.separation),
      tabsInMarks(marks.separation.find(kTab) != std::string::npos || marks.delimiter.find(kTab) != std::string::npos)
{
}

PtfPartRowReader::Outcome PtfPartRowReader::read(std::string_view text, const std::vector<long long>* knownWidths,
                                                 bool deferring)
{
    widths = knownWidths;
    mayDefer = deferring;
    tries = 0;
    deferred = false;
    failed = false;
    keyValues.assign(keys, std::string_view());
    keyEntries.assign(keys, Measure());
    comment = false;
    commentValue = std::string_view();
    injectedValues.assign(injected, std::string_view());
    injectedEntries.assign(injected, Measure());
    pairs.clear();
    rowNotes.clear();
    pairEnds.reset();
    // Tabs are read as the blanks that the writer writes, where neither mark holds one: in a copy
    // of the line with blanks for them, whose texts are then taken from the line itself.
    // Those at the line's end stay, and are noted as whitespace there.
    const std::size_t shownEnd = text.find_last_not_of(" \t") + 1;
    const bool tabsAsBlanks = !tabsInMarks && text.substr(0, shownEnd).find(kTab) != std::string_view::npos;
    if (tabsAsBlanks) {
        blanked.assign(text);
        std::replace(blanked.begin(), blanked.begin() + static_cast<std::ptrdiff_t>(shownEnd), kTab, kRowOpen);
        line = blanked;
    } else {
        line = text;
    }
    cursor = PtfLineCursor(line);
    if (line.empty()) {
        fail(0, [] { return "a part row starts with a blank"; });
        return Outcome::Failed;
    }
    if (text.front() == kTab) {
        rowNotes.push_back(PtfModel::Problem{0, 0, "the part row starts with a tab, where the writer writes a blank"});
    }
    // A row without its first blank is read as if it had it.
    const std::size_t first = line.front() == kRowOpen || line.front() == kTab ? 1 : 0;
    if (first == 0) {
        rowNotes.push_back(PtfModel::Problem{0, 0, "a part row starts with a blank"});
    }
    const bool read = keys > 0 ? readKey(0, first) : readWithoutKeys(first);
    if (deferred) {
        return Outcome::Deferred;
    }
    if (!read) {
        if (first == 0) {
            failure = PtfModel::Problem{0, 0, "a part row starts with a blank"};
        }
        return Outcome::Failed;
    }
    if (tabsAsBlanks) {
        takeTextsFrom(text);
    }
    return Outcome::Read;
}

// The texts read from the copy of the line with blanks for its tabs, taken from the line itself at
// the same places, and the first tab outside them noted: the writer writes a blank there.
void PtfPartRowReader::takeTextsFrom(std::string_view text)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    const auto own = [&](std::string_view& view) {
        if (view.data() == nullptr) {
            return;
        }
        const auto at = static_cast<std::size_t>(view.data() - line.data());
        view = text.substr(at, view.size());
        spans.emplace_back(at, at + view.size());
    };
    for (std::string_view& value : keyValues) {
        own(value);
    }
    own(commentValue);
    for (std::string_view& value : injectedValues) {
        own(value);
    }
    for (auto& [name, value] : pairs) {
        own(name);
        own(value);
    }
    line = text;
    cursor = PtfLineCursor(line);
    // Whitespace at the line's end is noted as such.
    const std::size_t shownEnd = text.find_last_not_of(" \t") + 1;
    for (std::size_t at = text.find(kTab, 1); at < shownEnd; at = text.find(kTab, at + 1)) {
        const bool inText = std::any_of(spans.begin(), spans.end(),
                                        [at](const auto& span) { return at >= span.first && at < span.second; });
        if (!inText) {
            rowNotes.push_back(PtfModel::Problem{0, at, "a tab, where the writer writes a blank"});
            return;
        }
    }
}

const std::vector<std::string_view>& PtfPartRowReader::keyTexts() const { return keyValues; }

const std::vector<PtfPartRowReader::Measure>& PtfPartRowReader::keyMeasures() const { return keyEntries; }

bool PtfPartRowReader::hasComment() const { return comment; }

std::string_view PtfPartRowReader::commentText() const { return commentValue; }

const std::vector<std::string_view>& PtfPartRowReader::injectedTexts() const { return injectedValues; }

const std::vector<PtfPartRowReader::Measure>& PtfPartRowReader::injectedMeasures() const { return injectedEntries; }

const std::vector<std::pair<std::string_view, std::string_view>>& PtfPartRowReader::additionalPairs() const
{
    return pairs;
}

const std::vector<PtfModel::Problem>& PtfPartRowReader::notes() const { return rowNotes; }

const PtfModel::Problem& PtfPartRowReader::problem() const { return failure; }

bool PtfPartRowReader::readKey(std::size_t k, std::size_t start)
{
    if (k + 1 == keys) {
        return readLastKey(start);
    }
    return readEntry(start, width(k), true, "key entry", [&](const End& end) {
        const std::size_t textStart = start + marks.separation.size();
        keyValues[k] = line.substr(textStart, end.close - textStart);
        keyEntries[k] =
            Measure{PtfLayout::rowEntryLength(cursor.charactersBetween(textStart, end.close), separationLength),
                    static_cast<long long>(end.padEnd - end.close - marks.separation.size())};
        return readKey(k + 1, afterEntry(end.padEnd, true));
    });
}

// The last key entry, its comment and the closing padding run to the section's end: " = " before
// the injected entries, or ": " before the additional pairs, or the line's end. With its width
// known, an entry that fits ends one character past the width; one that does not has no padding.
bool PtfPartRowReader::readLastKey(std::size_t start)
{
    const std::string& separation = marks.separation;
    if (!cursor.startsWithAt(start, separation)) {
        return fail(start, [&] { return "expected " + PtfLineCursor::shown(separation); });
    }
    const std::size_t textStart = start + separation.size();
    if (line.find(separation, textStart) == std::string_view::npos) {
        return fail(
            start, [&] { return "the text that " + PtfLineCursor::shown(separation) + " opens here is not closed"; },
            true);
    }
    const long long known = width(keys - 1);
    if (known != kUnknownWidth) {
        const std::size_t end = cursor.afterCharacters(start, PtfLayout::paddedLength(Padding::PastWidth, known));
        if (end != std::string_view::npos && readLastKeyEndingAt(start, end, true)) {
            return true;
        }
    }
    // Then the section's ends that what follows allows, in their order: the width is what the
    // lines show, never a cut, so that a row whose padding was edited reads by its own marks.
    std::vector<std::size_t> ends;
    for (std::size_t at = sectionEndAfter(textStart); at != std::string_view::npos && ends.size() < kMostEnds;
         at = sectionEndAfter(at + 1)) {
        ends.push_back(at);
    }
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (!readLastKeyEndingAt(start, ends[i], false)) {
            continue;
        }
        // Without a width, a comment that more than one end allows waits for the other rows.
        if (known == kUnknownWidth && mayDefer && injected == 0 && comment) {
            for (std::size_t later = i + 1; later < ends.size(); ++later) {
                const std::size_t other = ends[later] - cursor.blanksBefore(ends[later], start);
                if (other > 0 && line[other - 1] == kCommentClose) {
                    deferred = true;
                    return false;
                }
            }
        }
        return true;
    }
    const std::size_t commentAt = line.find(std::string(separation) + std::string(kCommentOpen), textStart);
    if (commentAt != std::string_view::npos) {
        const std::size_t commentStart = commentAt + separation.size() + kCommentOpen.size();
        keyValues[keys - 1] = line.substr(textStart, commentAt - textStart);
        return readUnclosedComment(commentStart, [&](std::size_t textEnd, std::size_t end) {
            keyEntries[keys - 1] =
                Measure{cursor.charactersBetween(start, textEnd) + 1, static_cast<long long>(end - textEnd)};
        });
    }
    const std::size_t close = line.find(separation, textStart);
    const std::size_t after = close + separation.size();
    const std::size_t at = after + cursor.blanksFrom(after);
    if (injected > 0) {
        return fail(at,
                    [&] { return "expected " + PtfLineCursor::shown(kInjectedOpen) + " and the injected entries"; });
    }
    return fail(at, [&] {
        return "expected " + PtfLineCursor::shown(kAdditionalOpen) +
               " and the additional properties, or the line's end";
    });
}

// The key section ending at end: the entry with its comment, then its closing padding, which an
// entry that fits its width has.
bool PtfPartRowReader::readLastKeyEndingAt(std::size_t start, std::size_t end, bool fitting)
{
    const std::size_t textEnd = end - cursor.blanksBefore(end, start);
    if ((fitting && textEnd == end) || !splitLastKey(start, textEnd) || !takesAnotherTry()) {
        return false;
    }
    keyEntries[keys - 1] = Measure{cursor.charactersBetween(start, textEnd), static_cast<long long>(end - textEnd)};
    const std::size_t notesBefore = rowNotes.size();
    if (readAfterKeys(end)) {
        return true;
    }
    rowNotes.resize(notesBefore);
    pairs.clear();
    return false;
}

// The next place from from on where the key section may end: before the injected section's
// opening, or before the additional section's opening, or at the line's end after the padding.
std::size_t PtfPartRowReader::sectionEndAfter(std::size_t from) const
{
    if (injected > 0) {
        return from > line.size() ? std::string_view::npos : line.find(injectedStart, from);
    }
    const std::size_t pairsAt = from > line.size() ? std::string_view::npos : line.find(kAdditionalOpen, from);
    if (pairsAt != std::string_view::npos) {
        return pairsAt;
    }
    std::size_t shownEnd = line.size();
    while (shownEnd > 0 && isWhitespace(line[shownEnd - 1])) {
        --shownEnd;
    }
    const std::size_t end = shownEnd + cursor.blanksFrom(shownEnd);
    return end >= from && end <= line.size() ? end : std::string_view::npos;
}

// Without key entries the comment follows the row's first blank, and no padding follows it.
bool PtfPartRowReader::readWithoutKeys(std::size_t at)
{
    if (!cursor.startsWithAt(at, kCommentOpen)) {
        return readAfterKeys(at);
    }
    const std::size_t commentStart = at + kCommentOpen.size();
    for (std::size_t close = line.find(kCommentClose, commentStart); close != std::string_view::npos;
         close = line.find(kCommentClose, close + 1)) {
        if (!takesAnotherTry()) {
            return false;
        }
        const std::size_t end = close + 1;
        const bool sectionEnds = injected > 0 ? cursor.startsWithAt(end, injectedStart)
                                              : cursor.startsWithAt(end, kAdditionalOpen) ||
                                                    line.find_first_not_of(" \t", end) == std::string_view::npos;
        if (!sectionEnds) {
            continue;
        }
        comment = true;
        commentValue = line.substr(commentStart, close - commentStart);
        if (readAfterKeys(end)) {
            return true;
        }
        pairs.clear();
        comment = false;
    }
    return readUnclosedComment(commentStart, [](std::size_t, std::size_t) {});
}

// A comment that the line does not close runs to where the key section may end, its padding kept
// apart, as if it were closed there: each such end in turn until the rest reads; noted where one
// does. measured(textEnd, end) takes what the entry shows of the width.
template <typename Measured>
bool PtfPartRowReader::readUnclosedComment(std::size_t commentStart, Measured measured)
{
    for (std::size_t end = sectionEndAfter(commentStart); end != std::string_view::npos;
         end = sectionEndAfter(end + 1)) {
        if (!takesAnotherTry()) {
            break;
        }
        const std::size_t textEnd = end - cursor.blanksBefore(end, commentStart);
        comment = true;
        commentValue = line.substr(commentStart, textEnd - commentStart);
        measured(textEnd, end);
        const std::size_t notesBefore = rowNotes.size();
        if (readAfterKeys(end)) {
            rowNotes.insert(rowNotes.begin() + static_cast<std::ptrdiff_t>(notesBefore),
                            PtfModel::Problem{0, commentStart, commentNotClosed()});
            return true;
        }
        rowNotes.resize(notesBefore);
        pairs.clear();
    }
    comment = false;
    commentValue = std::string_view();
    return fail(commentStart, [&] { return commentNotClosed(); });
}

std::string PtfPartRowReader::commentNotClosed()
{
    return "the comment that " + PtfLineCursor::shown(kCommentOpen) + " opens is not closed by " +
           PtfLineCursor::shown(kCommentClose);
}

bool PtfPartRowReader::readAfterKeys(std::size_t at)
{
    if (injected == 0) {
        return readTail(at);
    }
    if (!cursor.startsWithAt(at, injectedStart)) {
        return fail(at,
                    [&] { return "expected " + PtfLineCursor::shown(kInjectedOpen) + " and the injected entries"; });
    }
    return readInjected(0, at + kInjectedOpen.size());
}

bool PtfPartRowReader::readInjected(std::size_t j, std::size_t start)
{
    const bool last = j + 1 == injected;
    return readEntry(start, width(keys + j), !last, "injected entry", [&](const End& end) {
        const std::size_t textStart = start + marks.separation.size();
        injectedValues[j] = line.substr(textStart, end.close - textStart);
        injectedEntries[j] =
            Measure{PtfLayout::rowEntryLength(cursor.charactersBetween(textStart, end.close), separationLength),
                    static_cast<long long>(end.padEnd - end.close - marks.separation.size())};
        return last ? readTail(end.padEnd) : readInjected(j + 1, afterEntry(end.padEnd, true));
    });
}

// The end of the line, but for blanks that the writer would not write, or the additional pairs.
bool PtfPartRowReader::readTail(std::size_t at)
{
    if (atLineEnd(at)) {
        return true;
    }
    if (cursor.startsWithAt(at, kAdditionalOpen)) {
        const std::size_t notesBefore = rowNotes.size();
        pairEndsTried = 0;
        if (readPair(at + kAdditionalOpen.size())) {
            return true;
        }
        if (pairEndsTried <= kMostPairEnds) {
            return false;
        }
        rowNotes.resize(notesBefore);
        pairs.clear();
        return readPairsByTheirEnds(at + kAdditionalOpen.size());
    }
    return fail(at, [&] {
        return "expected " + PtfLineCursor::shown(kAdditionalOpen) +
               " and the additional properties, or the line's end";
    });
}

// The pairs from nameStart on by the same rule as readPair, for a line whose values hold so many
// separation characters that trying their ends one by one would take time that grows with their
// square: for each separation character of the line, from the last one back, whether the rest of
// the line reads after a value that it closes, once; then each value takes the first such end.
bool PtfPartRowReader::readPairsByTheirEnds(std::size_t nameStart)
{
    const std::string& separation = marks.separation;
    if (!pairEnds) {
        pairEnds.emplace();
        for (std::size_t at = line.find(separation); at != std::string_view::npos; at = line.find(separation, at + 1)) {
            pairEnds->closes.push_back(at);
        }
        for (std::size_t at = line.find(pairStart); at != std::string_view::npos; at = line.find(pairStart, at + 1)) {
            pairEnds->assignments.push_back(at);
        }
        const std::size_t shownEnd = line.find_last_not_of(" \t") + 1;
        const std::vector<std::size_t>& closes = pairEnds->closes;
        std::vector<std::size_t>& firstGood = pairEnds->firstGood;
        firstGood.assign(closes.size() + 1, kNone);
        for (std::size_t k = closes.size(); k-- > 0;) {
            const std::size_t after = closes[k] + separation.size();
            const bool good = after >= shownEnd || (cursor.startsWithAt(after, kAdditionalNext) &&
                                                    valueEndFor(after + kAdditionalNext.size()) != kNone);
            firstGood[k] = good ? k : firstGood[k + 1];
        }
    }
    for (std::size_t at = nameStart;;) {
        const std::size_t close = valueEndFor(at);
        if (close == kNone) {
            return fail(at, [&] {
                return "expected an additional property: NAME" + std::string(kAdditionalAssign) + separation + "VALUE" +
                       separation + ", or the line's end";
            });
        }
        const std::size_t equals = *std::lower_bound(pairEnds->assignments.begin(), pairEnds->assignments.end(), at);
        const std::size_t valueStart = equals + pairStart.size();
        pairs.emplace_back(line.substr(at, equals - at), line.substr(valueStart, close - valueStart));
        const std::size_t after = close + separation.size();
        if (line.find_first_not_of(" \t", after) == std::string_view::npos) {
            return atLineEnd(after);
        }
        at = after + kAdditionalNext.size();
    }
}

// The close of the value of a pair whose name starts at nameStart, where the rest reads after it:
// the first end that readPairsByTheirEnds found good after the name's assignment; kNone for none.
std::size_t PtfPartRowReader::valueEndFor(std::size_t nameStart) const
{
    const std::vector<std::size_t>& assignments = pairEnds->assignments;
    const auto equals = std::lower_bound(assignments.begin(), assignments.end(), nameStart);
    if (equals == assignments.end()) {
        return kNone;
    }
    const std::vector<std::size_t>& closes = pairEnds->closes;
    const auto first = std::lower_bound(closes.begin(), closes.end(), *equals + pairStart.size());
    const std::size_t good = pairEnds->firstGood[static_cast<std::size_t>(first - closes.begin())];
    return good == kNone ? kNone : closes[good];
}

// A name ends at the first assignment that a separation character follows. Its value ends at a
// separation character that the line's end follows, or the next pair: the first such after which the
// rest of the line reads.
bool PtfPartRowReader::readPair(std::size_t nameStart)
{
    const std::string& separation = marks.separation;
    const std::size_t equals = line.find(pairStart, nameStart);
    if (equals == std::string_view::npos) {
        return fail(nameStart, [&] {
            return "expected an additional property: NAME" + std::string(kAdditionalAssign) + separation + "VALUE" +
                   separation;
        });
    }
    const std::size_t valueStart = equals + pairStart.size();
    if (line.find(separation, valueStart) == std::string_view::npos) {
        return fail(
            valueStart - separation.size(),
            [&] { return "the text that " + PtfLineCursor::shown(separation) + " opens here is not closed"; }, true);
    }
    const std::string_view name = line.substr(nameStart, equals - nameStart);
    const std::size_t lastPair = line.rfind(pairStart);
    std::size_t firstEnd = std::string_view::npos;
    for (std::size_t close = line.find(separation, valueStart); close != std::string_view::npos;
         close = line.find(separation, close + 1)) {
        if (++pairEndsTried > kMostPairEnds || !takesAnotherTry()) {
            return false;
        }
        const std::size_t after = close + separation.size();
        firstEnd = firstEnd == std::string_view::npos ? after : firstEnd;
        const std::string_view value = line.substr(valueStart, close - valueStart);
        if (line.find_first_not_of(" \t", after) == std::string_view::npos) {
            pairs.emplace_back(name, value);
            return atLineEnd(after);
        }
        const std::size_t nextName = after + kAdditionalNext.size();
        if (cursor.startsWithAt(after, kAdditionalNext) && lastPair != std::string_view::npos && lastPair >= nextName) {
            pairs.emplace_back(name, value);
            const std::size_t notesBefore = rowNotes.size();
            if (readPair(nextName)) {
                return true;
            }
            rowNotes.resize(notesBefore);
            pairs.pop_back();
        }
    }
    return fail(firstEnd, [&] {
        return "expected " + PtfLineCursor::shown(kAdditionalNext) +
               " and the next additional property, or the line's end";
    });
}

// The entry's end that the width gives, then each that what follows allows, in their order: the
// width is what the lines show, never a cut.
template <typename Continue>
bool PtfPartRowReader::readEntry(std::size_t start, long long known, bool endsWithDelimiter, const char* nextEntry,
                                 Continue next)
{
    const std::string& separation = marks.separation;
    if (!cursor.startsWithAt(start, separation)) {
        return fail(start, [&] { return "expected " + PtfLineCursor::shown(separation); });
    }
    const std::size_t textStart = start + separation.size();
    const std::size_t firstClose = line.find(separation, textStart);
    if (firstClose == std::string_view::npos) {
        return fail(
            start, [&] { return "the text that " + PtfLineCursor::shown(separation) + " opens here is not closed"; },
            true);
    }
    const std::size_t notesBefore = rowNotes.size();
    const std::size_t pairsBefore = pairs.size();
    const auto tryEnd = [&](const End& end) {
        if (!takesAnotherTry()) {
            return false;
        }
        if (next(end)) {
            return true;
        }
        rowNotes.resize(notesBefore);
        pairs.resize(pairsBefore);
        return false;
    };
    std::size_t fitted = std::string_view::npos;
    if (known != kUnknownWidth) {
        const std::size_t padEnd = cursor.afterCharacters(textStart, PtfLayout::paddedLength(Padding::ToWidth, known));
        End end;
        if (padEnd != std::string_view::npos && entryEndsAt(start, padEnd, endsWithDelimiter, end)) {
            fitted = end.close;
            if (tryEnd(end)) {
                return true;
            }
        }
    }
    std::size_t tried = 0;
    for (std::size_t close = firstClose; close != std::string_view::npos && tried < kMostEnds;
         close = line.find(separation, close + 1)) {
        const std::size_t after = close + separation.size();
        const std::size_t blanks = cursor.blanksFrom(after);
        if (close == fitted || (endsWithDelimiter && blanks < delimiterOwnBlanks)) {
            continue;
        }
        const End end{close, after + blanks - (endsWithDelimiter ? delimiterOwnBlanks : 0)};
        const bool continues = endsWithDelimiter
                                   ? cursor.startsWithAt(end.padEnd, marks.delimiter) &&
                                         cursor.startsWithAt(afterEntry(end.padEnd, true), separation)
                                   : end.padEnd >= line.size() || cursor.startsWithAt(end.padEnd, kAdditionalOpen) ||
                                         line.find_first_not_of(" \t", end.padEnd) == std::string_view::npos;
        if (!continues) {
            continue;
        }
        ++tried;
        if (tryEnd(end)) {
            return true;
        }
    }
    const std::size_t after = firstClose + separation.size();
    return fail(after + cursor.blanksFrom(after), [&] {
        return endsWithDelimiter
                   ? "expected the delimiter " + PtfLineCursor::shown(marks.delimiter) + " and the next " + nextEntry
                   : "expected " + PtfLineCursor::shown(kAdditionalOpen) +
                         " and the additional properties, or the line's end";
    });
}

// An entry that fits its width: its text, the closing separation character and the blanks fill the
// width exactly, and what follows is there.
bool PtfPartRowReader::entryEndsAt(std::size_t start, std::size_t padEnd, bool endsWithDelimiter, End& end) const
{
    const std::string& separation = marks.separation;
    const std::size_t textStart = start + separation.size();
    const std::size_t shownEnd = padEnd - cursor.blanksBefore(padEnd, textStart);
    if (shownEnd < textStart + separation.size() || !cursor.startsWithAt(shownEnd - separation.size(), separation)) {
        return false;
    }
    const bool continues = endsWithDelimiter ? cursor.startsWithAt(padEnd, marks.delimiter) &&
                                                   cursor.startsWithAt(afterEntry(padEnd, true), separation)
                                             : padEnd >= line.size() || cursor.startsWithAt(padEnd, kAdditionalOpen) ||
                                                   line.find_first_not_of(" \t", padEnd) == std::string_view::npos;
    end = End{shownEnd - separation.size(), padEnd};
    return continues;
}

std::size_t PtfPartRowReader::afterEntry(std::size_t padEnd, bool endsWithDelimiter) const
{
    return endsWithDelimiter ? padEnd + marks.delimiter.size() : padEnd;
}

bool PtfPartRowReader::splitLastKey(std::size_t start, std::size_t textEnd)
{
    const std::string& separation = marks.separation;
    const std::size_t textStart = start + separation.size();
    if (textEnd > textStart && line[textEnd - 1] == kCommentClose) {
        for (std::size_t close = line.find(separation, textStart);
             close != std::string_view::npos && close + separation.size() + kCommentOpen.size() < textEnd;
             close = line.find(separation, close + 1)) {
            const std::size_t commentStart = close + separation.size() + kCommentOpen.size();
            if (cursor.startsWithAt(close + separation.size(), kCommentOpen)) {
                keyValues[keys - 1] = line.substr(textStart, close - textStart);
                comment = true;
                commentValue = line.substr(commentStart, textEnd - 1 - commentStart);
                return true;
            }
        }
    }
    if (textEnd < textStart + separation.size() || !cursor.startsWithAt(textEnd - separation.size(), separation)) {
        return false;
    }
    keyValues[keys - 1] = line.substr(textStart, textEnd - separation.size() - textStart);
    comment = false;
    commentValue = std::string_view();
    return true;
}

bool PtfPartRowReader::takesAnotherTry() { return ++tries <= kMostTries + keys + injected; }

// Whitespace alone from at on: the line's end, and blanks or tabs there are noted.
bool PtfPartRowReader::atLineEnd(std::size_t at)
{
    if (at < line.size() && line.find_first_not_of(" \t", at) != std::string_view::npos) {
        return false;
    }
    if (at < line.size()) {
        rowNotes.push_back(PtfModel::Problem{0, at, kBlanksAtTheEnd});
    }
    return true;
}

long long PtfPartRowReader::width(std::size_t column) const
{
    return widths != nullptr && column < widths->size() ? (*widths)[column] : kUnknownWidth;
}

}  // namespace scrivix::ptf
