#include "PtfMarksRecognizer.h"

#include <algorithm>
#include <map>
#include <utility>

#include "CharacterCount.h"
#include "PtfHeaderLine.h"
#include "PtfLines.h"
#include "PtfPartRow.h"

namespace {

// Readings beyond these are not tried: each costs a whole read of the file when the first fails.
constexpr std::size_t mostCandidates = 3;
// The longest separation character that the reader looks for, in characters.
constexpr std::size_t longestSeparation = 16;
// The part rows of a block that a reading must read before it counts.
constexpr std::size_t rowsTried = 3;

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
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

std::vector<PtfModel::Marks> PtfMarksRecognizer::logicalCandidates() const
{
    std::vector<PtfModel::Marks> found;
    const auto enclosed = firstEnclosedText();
    if (!enclosed) {
        return found;
    }
    const std::vector<std::string> separations =
        separation ? std::vector<std::string>{*separation} : separationsOpening(enclosed->second);
    for (const std::string& candidate : separations) {
        PtfModel::Marks marks = givenOrDefault();
        marks.separation = candidate;
        if (fitsLogicalBlocks(marks, enclosed->first)) {
            found.push_back(marks);
        }
        if (found.size() == mostCandidates) {
            break;
        }
    }
    return found;
}

std::vector<PtfModel::Marks> PtfMarksRecognizer::defaultCandidates() const
{
    std::vector<PtfModel::Marks> found;
    const std::string between = delimiter ? *delimiter : delimiterAmongNames();
    for (const std::string& candidate : separation ? std::vector<std::string>{*separation} : bordersOfPartNames()) {
        found.push_back(PtfModel::Marks{candidate, between});
        if (found.size() == mostCandidates) {
            break;
        }
    }
    return found;
}

// A header entry starts after ":" (after ": = " without key entries); without any header entry, an
// additional value starts after the first " = " that follows ": " in a part row.
std::optional<std::pair<std::size_t, std::string_view>> PtfMarksRecognizer::firstEnclosedText() const
{
    for (std::size_t b = 0; b < frame.blocks.size(); ++b) {
        const std::string_view header = lines.at(frame.blocks[b].headerLine);
        if (header.size() > 2) {
            const std::string_view entries = header.substr(1);
            return std::make_pair(b, entries.substr(0, 3) == " = " ? entries.substr(3) : entries);
        }
    }
    for (std::size_t b = 0; b < frame.blocks.size(); ++b) {
        for (std::size_t i = frame.blocks[b].headerLine + 2; i < frame.blocks[b].rowsEnd; ++i) {
            const std::string_view row = lines.at(i);
            const std::size_t pairs = row.find(": ");
            const std::size_t equals = pairs == std::string_view::npos ? pairs : row.find(" = ", pairs + 2);
            if (equals != std::string_view::npos) {
                return std::make_pair(b, row.substr(equals + 3));
            }
        }
    }
    return std::nullopt;
}

// A reading counts when the block's header and its first part rows read with it; without a given
// delimiter the first header that shows one gives it.
bool PtfMarksRecognizer::fitsLogicalBlocks(PtfModel::Marks& marks, std::size_t blockIndex) const
{
    bool delimiterKnown = delimiter.has_value();
    std::size_t keys = 0;
    std::size_t injected = 0;
    for (std::size_t b = blockIndex; b < frame.blocks.size(); ++b) {
        if (b > blockIndex && delimiterKnown) {
            break;
        }
        const PtfHeaderLine::Reading header = PtfHeaderLine::read(lines.at(frame.blocks[b].headerLine), marks,
                                                                  delimiterKnown);
        if (header.problem) {
            return false;
        }
        delimiterKnown = delimiterKnown || header.delimiterSeen;
        if (b == blockIndex) {
            keys = header.keys.size();
            injected = header.injected.size();
        }
    }
    const PtfFrame::Block& block = frame.blocks[blockIndex];
    PtfPartRow row(marks, keys, injected);
    for (std::size_t i = block.headerLine + 2; i < block.rowsEnd && i < block.headerLine + 2 + rowsTried; ++i) {
        if (row.read(lines.at(i), std::nullopt, false) == PtfPartRow::Outcome::Failed) {
            return false;
        }
    }
    return true;
}

// Every start of the text up to the longest separation character looked for, shortest first,
// leaving out those of blanks alone.
std::vector<std::string> PtfMarksRecognizer::separationsOpening(std::string_view text) const
{
    std::vector<std::string> starts;
    for (std::size_t characters = 1; characters <= longestSeparation; ++characters) {
        const std::size_t bytes = CharacterCount::byteOffsetOf(text, characters);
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

// The texts that start and end every part name's text ("PART " and what follows), "'" first when
// it is one of them, then the shorter before the longer.
std::vector<std::string> PtfMarksRecognizer::bordersOfPartNames() const
{
    const std::string_view first = lines.at(frame.blocks.front().partLine).substr(5);
    std::vector<std::string> borders;
    for (std::size_t characters = 1;; ++characters) {
        const std::size_t bytes = CharacterCount::byteOffsetOf(first, characters);
        if (bytes == 0 || 2 * bytes > first.size()) {
            break;
        }
        const std::string_view start = first.substr(0, bytes);
        const bool enclosesAll = std::all_of(frame.blocks.begin(), frame.blocks.end(), [&](const PtfFrame::Block& b) {
            const std::string_view name = lines.at(b.partLine).substr(5);
            return name.size() >= 2 * bytes && name.substr(0, bytes) == start && name.substr(name.size() - bytes) == start;
        });
        if (enclosesAll && !isBlank(start)) {
            borders.emplace_back(start);
        }
    }
    std::stable_partition(borders.begin(), borders.end(), [](const std::string& b) { return b == "'"; });
    return borders;
}

// Among the first block's key and injected names, the text between single blanks that most often
// stands there and holds neither letter nor digit, apart from the "=" between the two sections.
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
        if (!piece.empty() && piece != "=" && piece != ";" && !hasLetterOrDigit(piece)) {
            ++counts[piece];
        }
        from = next;
    }
    std::string_view most = "|";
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
