#include "PtfMarksRecognizer.h"

#include <algorithm>
#include <map>
#include <utility>

#include "PtfHeaderLine.h"
#include "PtfLines.h"
#include "PtfPartRow.h"
#include "PtfSyntax.h"
#include "TextEnds.h"
#include "Utf8.h"

namespace {

constexpr std::string_view kPartLineOpen = PtfSyntax::kPartLineOpen;
constexpr std::string_view kHeaderOpen = PtfSyntax::kHeaderOpen;
constexpr std::string_view kHeaderClose = PtfSyntax::kHeaderClose;
constexpr std::string_view kInjectedOpen = PtfSyntax::kInjectedOpen;
// The opening of the injected section without its blanks.
constexpr std::string_view kSectionJoin = kInjectedOpen.substr(1, kInjectedOpen.size() - 2);
constexpr std::string_view kAdditionalAssign = PtfSyntax::kAdditionalAssign;

// Readings beyond these are not tried: each costs a whole read of the file when the first fails.
constexpr std::size_t kMostCandidates = 3;
// The longest separation character that the reader looks for, in characters.
constexpr std::size_t kLongestSeparation = 16;
// The part rows of each block that a reading must read before it counts.
constexpr std::size_t kRowsTried = 3;
// Blanks before a delimiter that a reading may take into it.
constexpr std::size_t kMostBlanksTried = 3;

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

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

// Each separation character that reads the blocks gives a reading; where blanks stand before the
// delimiter the lines cannot tell whether they pad the entry or belong to the delimiter, so readings
// with one, two or three of them in the delimiter follow. They write the same lines unless an entry
// fills its room, which shows the delimiter whole.
std::vector<PtfModel::Marks> PtfMarksRecognizer::logicalCandidates() const
{
    std::vector<PtfModel::Marks> found;
    std::vector<std::string> separations = separation ? std::vector<std::string>{*separation} : separationsShown();
    // Where the lines show no separation character for certain, the writer's default may still be it.
    if (std::find(separations.begin(), separations.end(), givenOrDefault().separation) == separations.end()) {
        separations.push_back(givenOrDefault().separation);
    }
    std::vector<PtfModel::Marks> withBlanks;
    for (const std::string& candidate : separations) {
        PtfModel::Marks marks = givenOrDefault();
        marks.separation = candidate;
        std::size_t blanksBeforeDelimiter = 0;
        if (!fitsLogicalBlocks(marks, blanksBeforeDelimiter)) {
            continue;
        }
        found.push_back(marks);
        for (std::size_t blanks = 1; blanks <= blanksBeforeDelimiter && blanks <= kMostBlanksTried; ++blanks) {
            withBlanks.push_back(PtfModel::Marks{marks.separation, std::string(blanks, ' ') + marks.delimiter});
        }
        if (found.size() == kMostCandidates) {
            break;
        }
    }
    found.insert(found.end(), withBlanks.begin(), withBlanks.end());
    return found;
}

std::vector<PtfModel::Marks> PtfMarksRecognizer::defaultCandidates() const
{
    std::vector<PtfModel::Marks> found;
    const std::string between = delimiter ? *delimiter : delimiterAmongNames();
    for (const std::string& candidate : separation ? std::vector<std::string>{*separation} : bordersOfPartNames()) {
        found.push_back(PtfModel::Marks{candidate, between});
        if (found.size() == kMostCandidates) {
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
        const std::string_view header = lines.at(block.headerLine);
        if (header.size() > kHeaderOpen.size() + kHeaderClose.size()) {
            const std::string_view entries = header.substr(kHeaderOpen.size());
            return separationsOpening(
                scrivix::base::startsWith(entries, kInjectedOpen) ? entries.substr(kInjectedOpen.size()) : entries);
        }
    }
    std::vector<std::string> ends;
    for (const PtfFrame::Block& block : frame.blocks) {
        for (std::size_t i = block.headerLine + 2; i < block.rowsEnd && ends.size() < kMostCandidates; ++i) {
            for (std::string& end : separationsClosing(lines.at(i))) {
                if (std::find(ends.begin(), ends.end(), end) == ends.end()) {
                    ends.push_back(std::move(end));
                }
            }
        }
    }
    return ends;
}

// A reading counts when every block's header and its first part rows read with it; without a given
// delimiter the first header that shows one gives it.
bool PtfMarksRecognizer::fitsLogicalBlocks(PtfModel::Marks& marks, std::size_t& blanksBeforeDelimiter) const
{
    bool delimiterKnown = delimiter.has_value();
    for (const PtfFrame::Block& block : frame.blocks) {
        const PtfHeaderLine::Reading header = PtfHeaderLine::read(lines.at(block.headerLine), marks, delimiterKnown);
        if (header.problem) {
            return false;
        }
        if (!delimiterKnown && header.delimiterSeen) {
            delimiterKnown = true;
            blanksBeforeDelimiter = header.blanksBeforeDelimiter;
        }
        PtfPartRow row(marks, header.keys.size(), header.injected.size());
        for (std::size_t i = block.headerLine + 2; i < block.rowsEnd && i < block.headerLine + 2 + kRowsTried; ++i) {
            if (row.read(lines.at(i), nullptr, false) == PtfPartRow::Outcome::Failed) {
                return false;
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
        const std::size_t bytes = scrivix::base::byteOffsetOfCharacter(text, characters);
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
        } while (start > 0 && scrivix::base::isContinuationByte(row[start]));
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
    const std::string_view first = lines.at(frame.blocks.front().partLine).substr(kPartLineOpen.size());
    std::vector<std::string> borders;
    for (std::size_t characters = 1;; ++characters) {
        const std::size_t bytes = scrivix::base::byteOffsetOfCharacter(first, characters);
        if (bytes == 0 || 2 * bytes > first.size()) {
            break;
        }
        const std::string_view start = first.substr(0, bytes);
        const bool enclosesAll = std::all_of(frame.blocks.begin(), frame.blocks.end(), [&](const PtfFrame::Block& b) {
            const std::string_view name = lines.at(b.partLine).substr(kPartLineOpen.size());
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

// Among the first block's key and injected names, the text between single blanks that most often
// stands there and holds neither letter nor digit, apart from what joins the two sections and
// closes the line; the writer's default where there is none.
std::string PtfMarksRecognizer::delimiterAmongNames() const
{
    const std::string_view header = lines.at(frame.blocks.front().headerLine);
    std::map<std::string_view, std::size_t> counts;
    std::size_t from = 0;
    while (from < header.size()) {
        const std::size_t blank = header.find(' ', from);
        if (blank == std::string_view::npos) {
            break;
        }
        const std::size_t next = header.find(' ', blank + 1);
        if (next == std::string_view::npos) {
            break;
        }
        const std::string_view piece = header.substr(blank + 1, next - blank - 1);
        if (!piece.empty() && piece != kSectionJoin && piece != kHeaderClose && !hasLetterOrDigit(piece)) {
            ++counts[piece];
        }
        from = next;
    }
    std::string_view most = PtfSyntax::kDefaultDelimiterChar;
    std::size_t mostCount = 0;
    for (const auto& [piece, count] : counts) {
        if (count > mostCount) {
            most = piece;
            mostCount = count;
        }
    }
    return std::string(most);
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
