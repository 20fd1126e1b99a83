#include "PtfMarksRecognizer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

#include "PtfHeaderLineReader.h"
#include "PtfLayout.h"
#include "PtfLines.h"
#include "PtfPartRowReader.h"
#include "PtfSyntax.h"
#include "TextEnds.h"
#include "Utf8.h"

namespace scrivix::ptf {

namespace {

constexpr std::string_view kPartLineOpen = PtfSyntax::kPartLineOpen;
constexpr std::string_view kHeaderOpen = PtfSyntax::kHeaderOpen;
constexpr std::string_view kHeaderClose = PtfSyntax::kHeaderClose;
constexpr std::string_view kInjectedOpen = PtfSyntax::kInjectedOpen;
// The opening of the injected section without its blanks.
constexpr std::string_view kSectionJoin = kInjectedOpen.substr(1, kInjectedOpen.size() - 2);
constexpr std::string_view kAdditionalAssign = PtfSyntax::kAdditionalAssign;

// Readings beyond these are not tried: each costs a whole read of the file when the first fails.
// The separation characters that the lines show are tried with each delimiter that the headers
// show, up to the first few that read the headers; of those readings the likeliest few are tried.
constexpr std::size_t kMostCandidates = 4;
constexpr std::size_t kMostSeparations = 4;
// The readings whose delimiters are tried with blanks before them, the likeliest first.
constexpr std::size_t kMostWithBlanks = 2;
// The longest separation character that the reader looks for, in characters.
constexpr std::size_t kLongestSeparation = 16;
// The part rows of each of the first blocks that a reading reads before it is tried.
constexpr std::size_t kRowsTried = 3;
constexpr std::size_t kBlocksWithRowsTried = 16;
// Blanks before a delimiter that a reading may take into it.
constexpr std::size_t kMostBlanksTried = 3;

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// The width that a header entry of length characters followed by padding blanks pins, if any.
long long pinnedWidth(long long length, long long padding)
{
    return padding > 0 ? PtfLayout::widthPinnedBy(PtfLayout::Padding::PastWidth, length, padding)
                       : PtfPartRowReader::kUnknownWidth;
}

bool hasLetterOrDigit(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

}  // namespace

PtfMarksRecognizer::PtfMarksRecognizer(const PtfLines& lines, const PtfFrame& frame,
                                       std::optional<std::string> separation, std::optional<std::string> delimiter)
    : lines(lines), frame(frame), separation(std::move(separation)), delimiter(std::move(delimiter))
{
}

std::vector<PtfModel::Marks> PtfMarksRecognizer::candidates() const
{
    std::vector<PtfModel::Marks> found;
    if (frame.kind == PtfFrame::Kind::LogicalParts) {
        found = logicalCandidates();
    } else if (frame.kind == PtfFrame::Kind::DefaultParts) {
        found = defaultCandidates();
    }
    if (found.empty()) {
        found.push_back(givenOrDefault());
    }
    return found;
}

// Each pair of a separation character and a delimiter that reads every header gives a reading,
// those that read the first part rows too first. Where blanks stand before the delimiter the lines
// cannot tell whether they pad the entry or belong to the delimiter, so readings with one, two or
// three of them in the delimiter follow all others. They write the same lines unless an entry fills
// its room, which shows the delimiter whole. Where no pair reads the headers, the likeliest pair
// stands, and its fault is the file's.
std::vector<PtfModel::Marks> PtfMarksRecognizer::logicalCandidates() const
{
    std::vector<std::string> separations = separation ? std::vector<std::string>{*separation} : separationsShown();
    // Where the lines show no separation character for certain, the writer's default may still be it.
    if (std::find(separations.begin(), separations.end(), givenOrDefault().separation) == separations.end()) {
        separations.push_back(givenOrDefault().separation);
    }
    std::vector<Fit> fits;
    std::optional<PtfModel::Marks> likeliest;
    std::size_t separationsFitting = 0;
    for (const std::string& candidate : separations) {
        if (separationsFitting >= kMostSeparations) {
            break;
        }
        std::vector<std::string> primary =
            delimiter ? std::vector<std::string>{*delimiter} : delimitersShown(candidate);
        const bool shown = !delimiter && !primary.empty();
        if (primary.empty()) {
            primary.push_back(givenOrDefault().delimiter);
        }
        if (!likeliest) {
            likeliest = PtfModel::Marks{candidate, primary.front()};
        }
        const std::size_t fitsBefore = fits.size();
        for (const std::string& between : primary) {
            Fit fit{PtfModel::Marks{candidate, between}};
            fit.delimiterShown = shown;
            if (fitsLogicalBlocks(fit)) {
                fits.push_back(std::move(fit));
            }
        }
        separationsFitting += fits.size() > fitsBefore ? 1 : 0;
    }
    std::size_t fewestHolding = fits.empty() ? 0 : fits.front().namesHoldingIt;
    for (const Fit& fit : fits) {
        fewestHolding = std::min(fewestHolding, fit.namesHoldingIt);
    }
    fits.erase(
        std::remove_if(fits.begin(), fits.end(), [&](const Fit& fit) { return fit.namesHoldingIt > fewestHolding; }),
        fits.end());
    // The best reading of each separation character in their order, then the second best of each,
    // and so on; those that read the first part rows before those that do not.
    const auto better = [](const Fit& a, const Fit& b) {
        return a.entries != b.entries ? a.entries > b.entries : a.emptyNames < b.emptyNames;
    };
    std::vector<std::vector<Fit>> bySeparation;
    for (Fit& fit : fits) {
        if (bySeparation.empty() || bySeparation.back().front().marks.separation != fit.marks.separation) {
            bySeparation.emplace_back();
        }
        bySeparation.back().push_back(std::move(fit));
    }
    std::vector<Fit> ranked;
    for (std::vector<Fit>& group : bySeparation) {
        std::stable_sort(group.begin(), group.end(), better);
    }
    for (std::size_t round = 0; ranked.size() < fits.size(); ++round) {
        for (std::vector<Fit>& group : bySeparation) {
            if (round < group.size()) {
                ranked.push_back(std::move(group[round]));
            }
        }
    }
    std::stable_partition(ranked.begin(), ranked.end(), [](const Fit& fit) { return fit.rowsRead; });
    std::vector<PtfModel::Marks> found;
    std::vector<PtfModel::Marks> withBlanks;
    for (std::size_t i = 0; i < ranked.size() && i < kMostCandidates; ++i) {
        found.push_back(ranked[i].marks);
        for (std::size_t blanks = 1; ranked[i].delimiterShown && i < kMostWithBlanks && blanks <= kMostBlanksTried;
             ++blanks) {
            Fit variant{
                PtfModel::Marks{ranked[i].marks.separation, std::string(blanks, ' ') + ranked[i].marks.delimiter}};
            if (fitsLogicalBlocks(variant) && variant.namesHoldingIt <= fewestHolding) {
                withBlanks.push_back(std::move(variant.marks));
            }
        }
    }
    found.insert(found.end(), withBlanks.begin(), withBlanks.end());
    if (found.empty() && likeliest) {
        found.push_back(*likeliest);
    }
    return found;
}

std::vector<PtfModel::Marks> PtfMarksRecognizer::defaultCandidates() const
{
    std::vector<PtfModel::Marks> found;
    const std::vector<std::string> between = delimiter ? std::vector<std::string>{*delimiter} : delimitersAmongNames();
    const std::vector<std::string> separations =
        separation ? std::vector<std::string>{*separation} : bordersOfPartNames();
    for (const std::string& candidate : separations) {
        for (const std::string& text : between) {
            found.push_back(PtfModel::Marks{candidate, text});
        }
        if (found.size() >= kMostCandidates * between.size()) {
            break;
        }
    }
    return found;
}

// A header entry starts with the separation character after the line's opening (and the injected
// section's without key entries). Without any header entry the separation character shows only
// around additional values: a part row with them ends with it, and an assignment stands before it.
std::vector<std::string> PtfMarksRecognizer::separationsShown() const
{
    for (const PtfFrame::Block& block : frame.blocks) {
        const std::string_view header = block.header;
        if (header.size() > kHeaderOpen.size() + kHeaderClose.size()) {
            const std::string_view entries = header.substr(kHeaderOpen.size());
            return separationsOpening(base::startsWith(entries, kInjectedOpen) ? entries.substr(kInjectedOpen.size())
                                                                               : entries);
        }
    }
    std::vector<std::string> ends;
    for (const PtfFrame::Block& block : frame.blocks) {
        for (std::size_t i = block.headerLine + 2; i < block.rowsEnd && ends.size() < kMostCandidates; ++i) {
            for (std::string& end : separationsClosing(lines.trimmed(i))) {
                if (std::find(ends.begin(), ends.end(), end) == ends.end()) {
                    ends.push_back(std::move(end));
                }
            }
        }
    }
    return ends;
}

std::vector<std::string> PtfMarksRecognizer::delimitersShown(const std::string& candidate) const
{
    for (const PtfFrame::Block& block : frame.blocks) {
        std::vector<std::string> shown = PtfHeaderLineReader::delimitersShown(block.header, candidate);
        if (!shown.empty()) {
            return shown;
        }
    }
    return std::vector<std::string>();
}

// A reading counts when every block's header reads with it; its first part rows read as well, with
// the widths that the header pins, make it likelier.
bool PtfMarksRecognizer::fitsLogicalBlocks(Fit& fit) const
{
    const PtfModel::Marks& marks = fit.marks;
    fit.rowsRead = true;
    // Blocks of one shape share their header line, which is read once.
    std::unordered_set<std::string_view> headersRead;
    for (std::size_t b = 0; b < frame.blocks.size(); ++b) {
        const PtfFrame::Block& block = frame.blocks[b];
        const bool rowsTried = b < kBlocksWithRowsTried;
        if (!headersRead.insert(block.header).second && !rowsTried) {
            continue;
        }
        const PtfHeaderLineReader::Reading header = PtfHeaderLineReader::read(block.header, marks);
        if (header.problem) {
            return false;
        }
        std::vector<long long> widths;
        for (const PtfHeaderLineReader::KeyEntry& entry : header.keys) {
            widths.push_back(pinnedWidth(entry.length, entry.padding));
            fit.emptyNames += entry.heading.name.empty() ? 1 : 0;
            fit.namesHoldingIt += entry.heading.name.find(marks.separation) != std::string::npos ? 1 : 0;
            ++fit.entries;
        }
        for (const PtfHeaderLineReader::InjectedEntry& entry : header.injected) {
            widths.push_back(pinnedWidth(entry.nameLength, entry.padding));
            fit.emptyNames += entry.name.empty() ? 1 : 0;
            fit.namesHoldingIt += entry.name.find(marks.separation) != std::string::npos ? 1 : 0;
            ++fit.entries;
        }
        PtfPartRowReader row(marks, header.keys.size(), header.injected.size());
        for (std::size_t i = block.headerLine + 2;
             rowsTried && i < block.rowsEnd && i < block.headerLine + 2 + kRowsTried; ++i) {
            if (!lines.isBlank(i) && row.read(lines.at(i), &widths, false) == PtfPartRowReader::Outcome::Failed) {
                fit.rowsRead = false;
            }
        }
    }
    return true;
}

// Every start of the text up to the longest separation character looked for, shortest first,
// leaving out those of blanks alone.
std::vector<std::string> PtfMarksRecognizer::separationsOpening(std::string_view text) const
{
    std::vector<std::string> starts;
    for (std::size_t characters = 1; characters <= kLongestSeparation; ++characters) {
        const std::size_t bytes = base::byteOffsetOfCharacter(text, characters);
        const std::string_view start = text.substr(0, bytes);
        if (!isBlank(start)) {
            starts.emplace_back(start);
        }
        if (bytes >= text.size()) {
            break;
        }
    }
    return starts;
}

// Every end of the row up to the longest separation character looked for that an additional pair's
// assignment stands before somewhere in the row, shortest first, leaving out those of blanks alone.
std::vector<std::string> PtfMarksRecognizer::separationsClosing(std::string_view row) const
{
    std::vector<std::string> ends;
    std::size_t start = row.size();
    for (std::size_t characters = 1; characters <= kLongestSeparation && start > 0; ++characters) {
        do {
            --start;
        } while (start > 0 && base::isContinuationByte(row[start]));
        const std::string_view end = row.substr(start);
        if (!isBlank(end) && row.find(std::string(kAdditionalAssign) + std::string(end)) != std::string_view::npos) {
            ends.emplace_back(end);
        }
    }
    return ends;
}

// The texts that start and end every part name's text (what follows the PART line's opening), the
// writer's default first when it is one of them, then the shorter before the longer.
std::vector<std::string> PtfMarksRecognizer::bordersOfPartNames() const
{
    const std::string_view first = lines.trimmedAfter(frame.blocks.front().partLine, kPartLineOpen.size());
    std::vector<std::string> borders;
    for (std::size_t characters = 1;; ++characters) {
        const std::size_t bytes = base::byteOffsetOfCharacter(first, characters);
        if (bytes == 0 || 2 * bytes > first.size()) {
            break;
        }
        const std::string_view start = first.substr(0, bytes);
        const bool enclosesAll = std::all_of(frame.blocks.begin(), frame.blocks.end(), [&](const PtfFrame::Block& b) {
            const std::string_view name = lines.trimmedAfter(b.partLine, kPartLineOpen.size());
            return name.size() >= 2 * bytes && name.substr(0, bytes) == start &&
                   name.substr(name.size() - bytes) == start;
        });
        if (enclosesAll && !isBlank(start)) {
            borders.emplace_back(start);
        }
    }
    std::stable_partition(borders.begin(), borders.end(),
                          [](const std::string& b) { return b == PtfSyntax::kDefaultSeparationChar; });
    return borders;
}

// Among the first block's key and injected names, what stands between a blank before and a blank
// after and holds neither letter nor digit, apart from what joins the two sections and closes the
// line: the piece between single blanks most often there first, then, where a delimiter holds
// blanks of its own, the same pieces with their blanks. The writer's default where there is none.
std::vector<std::string> PtfMarksRecognizer::delimitersAmongNames() const
{
    std::string_view header = frame.blocks.front().header;
    header = header.substr(kHeaderOpen.size(), header.size() - kHeaderOpen.size() - kHeaderClose.size());
    std::map<std::string, std::size_t> counts;
    const auto isMark = [](char c) { return !hasLetterOrDigit(std::string_view(&c, 1)); };
    for (std::size_t blank = header.find(' '); blank != std::string_view::npos; blank = header.find(' ', blank + 1)) {
        // Every run from after this blank to before a later blank, of marks alone.
        for (std::size_t end = blank + 1;
             end < header.size() && end - blank <= kLongestSeparation && isMark(header[end]); ++end) {
            if (header[end] != ' ' || end == blank + 1) {
                continue;
            }
            const std::string_view piece = header.substr(blank + 1, end - blank - 1);
            if (piece != kSectionJoin && !isBlank(piece) &&
                (end + 1 >= header.size() || header[end + 1] != ' ' || piece.find(' ') != std::string_view::npos)) {
                ++counts[std::string(piece)];
            }
        }
    }
    std::vector<std::pair<std::string, std::size_t>> ranked(counts.begin(), counts.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        const bool aBlanks = a.first.find(' ') != std::string::npos;
        const bool bBlanks = b.first.find(' ') != std::string::npos;
        return aBlanks != bBlanks ? !aBlanks : a.second > b.second;
    });
    std::vector<std::string> found;
    for (const auto& [piece, count] : ranked) {
        if (found.size() < kMostCandidates) {
            found.push_back(piece);
        }
    }
    if (found.empty()) {
        found.push_back(givenOrDefault().delimiter);
    }
    return found;
}

PtfModel::Marks PtfMarksRecognizer::givenOrDefault() const
{
    PtfModel::Marks marks;
    if (separation) {
        marks.separation = *separation;
    }
    if (delimiter) {
        marks.delimiter = *delimiter;
    }
    return marks;
}

}  // namespace scrivix::ptf
