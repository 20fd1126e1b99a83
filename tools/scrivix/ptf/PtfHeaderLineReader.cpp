#include "PtfHeaderLineReader.h"

#include <algorithm>

#include "PtfLineCursor.h"
#include "PtfSyntax.h"
#include "TextEnds.h"
#include "Utf8.h"

namespace scrivix::ptf {

namespace {

constexpr std::string_view kHeaderOpen = PtfSyntax::kHeaderOpen;
constexpr std::string_view kHeaderClose = PtfSyntax::kHeaderClose;
constexpr std::string_view kInjectedOpen = PtfSyntax::kInjectedOpen;
// The opening of the injected section after its first blank, which the padding's blanks hold.
constexpr std::string_view kInjectedOpenAfterBlank = kInjectedOpen.substr(1);
constexpr std::string_view kOptionalOpen = PtfSyntax::kOptionalOpen;
constexpr std::string_view kOptionalDefault = PtfSyntax::kOptionalDefault;
constexpr std::string_view kOptionalClose = PtfSyntax::kOptionalClose;

// The ends of one name that are tried, and the ends tried in a line in all.
constexpr std::size_t kMostEnds = 16;
constexpr std::size_t kMostTries = 4096;
// The longest delimiter looked for, in characters, and the separation characters after an entry's
// padding that may open the next entry: a delimiter may hold one itself.
constexpr std::size_t kLongestDelimiter = 16;
constexpr std::size_t kSeparationsAhead = 2;

std::size_t ownBlanksOf(const std::string& delimiter)
{
    const std::size_t shown = delimiter.find_first_not_of(' ');
    return shown == std::string::npos ? delimiter.size() : shown;
}

// A delimiter may hold the separation character where it starts or ends (", " with ","), not
// within: what holds it within is an entry's text.
bool holdsAtItsEnds(std::string_view delimiter, const std::string& separation)
{
    const std::size_t within = delimiter.find(separation, 1);
    return within == std::string_view::npos || within + separation.size() >= delimiter.size();
}

void addOnce(std::vector<std::string>& texts, std::string text)
{
    if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end()) {
        texts.push_back(std::move(text));
    }
}

}  // namespace

PtfHeaderLineReader::Reading PtfHeaderLineReader::read(std::string_view original, const PtfModel::Marks& marks)
{
    const bool tabs = original.find('\t') != std::string_view::npos &&
                      marks.separation.find('\t') == std::string::npos &&
                      marks.delimiter.find('\t') == std::string::npos;
    std::string blanked;
    if (tabs) {
        blanked.assign(original);
        std::replace(blanked.begin(), blanked.end(), '\t', ' ');
    }
    const std::string_view line = tabs ? std::string_view(blanked) : original;
    PtfHeaderLineReader header(line, original, marks);
    if (!base::startsWith(line, kHeaderOpen) || !base::endsWith(line, kHeaderClose)) {
        header.fail(0, [] {
            return "the header line is not " + PtfLineCursor::shown(kHeaderOpen) + ", the entries and " +
                   PtfLineCursor::shown(kHeaderClose);
        });
        return std::move(header.reading);
    }
    const std::size_t start = kHeaderOpen.size();
    if (start == header.end) {
        return std::move(header.reading);
    }
    bool read = false;
    if (header.cursor.startsWithAt(start, marks.separation)) {
        read = header.readKeys(start);
    } else if (header.cursor.startsWithAt(start, kInjectedOpen)) {
        read = header.readInjected(start + kInjectedOpen.size());
    } else {
        header.fail(start, [&] {
            return "expected " + PtfLineCursor::alternatives({marks.separation, kInjectedOpen});
        });
    }
    if (read) {
        header.reading.problem.reset();
        if (tabs) {
            header.reading.tabAt = tabOutside(original, header.reading);
        }
        return std::move(header.reading);
    }
    Reading failed;
    failed.problem = header.reading.problem
                         ? std::move(header.reading.problem)
                         : PtfModel::Problem{0, start, "the header line reads in too many ways to be read"};
    return failed;
}

PtfHeaderLineReader::PtfHeaderLineReader(std::string_view line, std::string_view original, const PtfModel::Marks& marks)
    : line(line), original(original), cursor(line), marks(marks),
      end(line.size() < kHeaderClose.size() ? 0 : line.size() - kHeaderClose.size()),
      delimiterOwnBlanks(ownBlanksOf(marks.delimiter))
{
}

// The first separation character after the one that opens an entry's text at start, within the
// line; npos, the failure noted, where the entry opens otherwise or no text is closed.
std::size_t PtfHeaderLineReader::firstClose(std::size_t start)
{
    const std::string& separation = marks.separation;
    if (!cursor.startsWithAt(start, separation)) {
        fail(start, [&] { return "expected " + PtfLineCursor::shown(separation); });
        return std::string_view::npos;
    }
    const std::size_t close = line.find(separation, start + separation.size());
    if (close == std::string_view::npos || close >= end + kHeaderClose.size()) {
        fail(
            start, [&] { return "the text that " + PtfLineCursor::shown(separation) + " opens here is not closed"; },
            true);
        return std::string_view::npos;
    }
    return close;
}

// The key entries from start on, each name ending at the first separation character after which
// the line reads on; the entries read are kept, in order, once the whole line has read.
bool PtfHeaderLineReader::readKeys(std::size_t start)
{
    const std::string& separation = marks.separation;
    const std::size_t textStart = start + separation.size();
    std::size_t close = firstClose(start);
    if (close == std::string_view::npos) {
        return false;
    }
    for (std::size_t tried = 0; close != std::string_view::npos && tried < kMostEnds;
         close = line.find(separation, close + 1), ++tried) {
        KeyEntry entry;
        entry.heading.name = textOf(textStart, close);
        entry.nameAt = textStart;
        for (const std::size_t after : optionalEnds(close + separation.size(), entry.heading.defaultValue,
                                                    entry.heading.optional, entry.defaultAt)) {
            entry.length = cursor.charactersBetween(start, after);
            const std::size_t kept = reading.keys.size();
            reading.keys.push_back(entry);
            const bool read = readGap(after, true, [&](Gap gap, std::size_t padding, std::size_t next) {
                reading.keys[kept].padding = static_cast<long long>(padding);
                switch (gap) {
                case Gap::SectionEnd:
                    return true;
                case Gap::InjectedFollow:
                    return readInjected(next);
                case Gap::NextEntry:
                    break;
                }
                return readKeys(next);
            });
            if (read) {
                return true;
            }
            reading.keys.resize(kept);
            reading.injected.clear();
        }
    }
    return false;
}

bool PtfHeaderLineReader::readInjected(std::size_t start)
{
    const std::string& separation = marks.separation;
    const std::size_t textStart = start + separation.size();
    std::size_t close = firstClose(start);
    if (close == std::string_view::npos) {
        return false;
    }
    for (std::size_t tried = 0; close != std::string_view::npos && tried < kMostEnds;
         close = line.find(separation, close + 1), ++tried) {
        InjectedEntry entry;
        entry.name = textOf(textStart, close);
        entry.nameAt = textStart;
        entry.nameLength = cursor.charactersBetween(textStart, close);
        const std::size_t kept = reading.injected.size();
        reading.injected.push_back(std::move(entry));
        const bool read =
            readGap(close + separation.size(), false, [&](Gap gap, std::size_t padding, std::size_t next) {
                reading.injected[kept].padding = static_cast<long long>(padding);
                return gap == Gap::SectionEnd || readInjected(next);
            });
        if (read) {
            return true;
        }
        reading.injected.resize(kept);
    }
    return false;
}

// The key section ends at the injected section's opening (whose first blank is one more than the
// padding) or at the line's close, the injected section at the close; otherwise the delimiter must
// follow the padding, and the next entry's separation character the delimiter.
template <typename Next>
bool PtfHeaderLineReader::readGap(std::size_t after, bool keySection, Next next)
{
    if (++tries > kMostTries) {
        return false;
    }
    const std::size_t blanks = cursor.blanksFrom(after, end);
    const std::size_t shown = after + blanks;
    if (shown == end) {
        return next(Gap::SectionEnd, blanks, end);
    }
    if (keySection && blanks > 0 &&
        cursor.startsWithAt(shown, std::string(kInjectedOpenAfterBlank) + marks.separation) &&
        next(Gap::InjectedFollow, blanks - 1, shown + kInjectedOpenAfterBlank.size())) {
        return true;
    }
    if (blanks >= delimiterOwnBlanks) {
        const std::size_t delimiterAt = shown - delimiterOwnBlanks;
        const std::size_t nextStart = delimiterAt + marks.delimiter.size();
        if (cursor.startsWithAt(delimiterAt, marks.delimiter) && cursor.startsWithAt(nextStart, marks.separation)) {
            return next(Gap::NextEntry, blanks - delimiterOwnBlanks, nextStart);
        }
    }
    std::vector<std::string_view> expected = {marks.delimiter};
    if (keySection) {
        expected.push_back(kInjectedOpen);
    }
    expected.push_back(kHeaderClose);
    return fail(shown,
                [&] { return "expected the delimiter " + PtfLineCursor::alternatives(expected) + " after the entry"; });
}

std::vector<std::size_t> PtfHeaderLineReader::optionalEnds(std::size_t after, std::string& defaultValue, bool& optional,
                                                           std::size_t& defaultAt) const
{
    const std::string& separation = marks.separation;
    const std::string bare = std::string(kOptionalOpen) + std::string(kOptionalClose);
    const std::string withDefault = std::string(kOptionalOpen) + std::string(kOptionalDefault) + separation;
    optional = false;
    defaultValue.clear();
    if (cursor.startsWithAt(after, bare)) {
        optional = true;
        return {after + bare.size()};
    }
    if (!cursor.startsWithAt(after, withDefault)) {
        return {after};
    }
    // The default ends at a separation character that the mark's close follows.
    const std::size_t valueStart = after + withDefault.size();
    const std::string closing = separation + std::string(kOptionalClose);
    const std::size_t close = line.find(closing, valueStart);
    if (close == std::string_view::npos || close > end) {
        return {after};
    }
    optional = true;
    defaultValue = textOf(valueStart, close);
    defaultAt = valueStart;
    return {close + closing.size()};
}

// Where the line holds tabs, they are likelier an editor's for blanks than a delimiter's own: what
// the line shows with blanks for them comes first, then what it shows as it is.
std::vector<std::string> PtfHeaderLineReader::delimitersShown(std::string_view line, const std::string& separation)
{
    if (line.find('\t') == std::string_view::npos || separation.find('\t') != std::string::npos) {
        return delimitersShownIn(line, separation);
    }
    std::string blanked(line);
    std::replace(blanked.begin(), blanked.end(), '\t', ' ');
    std::vector<std::string> found = delimitersShownIn(blanked, separation);
    for (std::string& text : delimitersShownIn(line, separation)) {
        addOnce(found, std::move(text));
    }
    return found;
}

std::vector<std::string> PtfHeaderLineReader::delimitersShownIn(std::string_view line, const std::string& separation)
{
    std::vector<std::string> found;
    if (!base::startsWith(line, kHeaderOpen) || !base::endsWith(line, kHeaderClose) || separation.empty()) {
        return found;
    }
    const std::size_t end = line.size() - kHeaderClose.size();
    std::size_t start = kHeaderOpen.size();
    bool keySection = true;
    if (line.compare(start, kInjectedOpen.size(), kInjectedOpen) == 0) {
        start += kInjectedOpen.size();
        keySection = false;
    }
    // An entry that fills its room, so that no padding stands before what may be the delimiter, is
    // less likely than one with padding, and a delimiter of blanks alone the least likely.
    std::vector<std::string> unpadded;
    std::vector<std::string> blanksAlone;
    // The first entry of each section in turn, until one is followed by another.
    while (start < end && line.compare(start, separation.size(), separation) == 0) {
        const std::size_t textStart = start + separation.size();
        std::size_t nextSection = std::string_view::npos;
        std::size_t close = line.find(separation, textStart);
        for (std::size_t tried = 0; close != std::string_view::npos && close < end && tried < 3;
             close = line.find(separation, close + 1), ++tried) {
            std::size_t after = close + separation.size();
            const std::string bare = std::string(kOptionalOpen) + std::string(kOptionalClose);
            const std::string withDefault = std::string(kOptionalOpen) + std::string(kOptionalDefault) + separation;
            if (keySection && line.compare(after, bare.size(), bare) == 0) {
                after += bare.size();
            } else if (keySection && line.compare(after, withDefault.size(), withDefault) == 0) {
                const std::size_t closing =
                    line.find(separation + std::string(kOptionalClose), after + withDefault.size());
                after = closing == std::string_view::npos ? after : closing + separation.size() + kOptionalClose.size();
            }
            std::size_t shown = after;
            while (shown < end && line[shown] == ' ') {
                ++shown;
            }
            const std::size_t blanks = shown - after;
            if (shown >= end) {
                break;
            }
            // A close after which the section ends is the entry's: none after it is looked at.
            if (keySection && blanks > 0 &&
                line.compare(shown, kInjectedOpenAfterBlank.size() + separation.size(),
                             std::string(kInjectedOpenAfterBlank) + separation) == 0) {
                nextSection = shown + kInjectedOpenAfterBlank.size();
                break;
            }
            // The first separation characters ahead may open the next entry; a delimiter of blanks
            // alone leaves the next entry right after the padding.
            std::size_t next = line.find(separation, shown);
            for (std::size_t seen = 0; next != std::string_view::npos && next < end && seen < kSeparationsAhead;
                 next = line.find(separation, next + 1), ++seen) {
                const std::string_view between = line.substr(shown, next - shown);
                if (next == shown) {
                    addOnce(blanksAlone, blanks > 0 ? " " : "");
                } else if (base::characterCount(between) <= kLongestDelimiter &&
                           between.find(kInjectedOpen) == std::string_view::npos &&
                           holdsAtItsEnds(between, separation)) {
                    addOnce(blanks > 0 ? found : unpadded, std::string(between));
                }
            }
        }
        if (!found.empty() || !unpadded.empty() || !blanksAlone.empty() || nextSection == std::string_view::npos) {
            break;
        }
        start = nextSection;
        keySection = false;
    }
    for (std::vector<std::string>* later : {&unpadded, &blanksAlone}) {
        for (std::string& text : *later) {
            addOnce(found, std::move(text));
        }
    }
    return found;
}

std::string PtfHeaderLineReader::textOf(std::size_t from, std::size_t to) const
{
    return std::string(original.substr(from, to - from));
}

std::optional<std::size_t> PtfHeaderLineReader::tabOutside(std::string_view line, const Reading& reading)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const KeyEntry& entry : reading.keys) {
        spans.emplace_back(entry.nameAt, entry.nameAt + entry.heading.name.size());
        spans.emplace_back(entry.defaultAt, entry.defaultAt + entry.heading.defaultValue.size());
    }
    for (const InjectedEntry& entry : reading.injected) {
        spans.emplace_back(entry.nameAt, entry.nameAt + entry.name.size());
    }
    for (std::size_t at = line.find('\t'); at != std::string_view::npos; at = line.find('\t', at + 1)) {
        if (std::none_of(spans.begin(), spans.end(),
                         [at](const auto& span) { return at >= span.first && at < span.second; })) {
            return at;
        }
    }
    return std::nullopt;
}

}  // namespace scrivix::ptf
