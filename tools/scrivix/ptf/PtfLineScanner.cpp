/*
 * Reads a line from left to right by means of one place. The take functions test what stands there
 * and move on only when it matches, so after a failed take a caller can try another reading from
 * the same place. What counts as a separation or a delimiter comes from the marks, which are held
 * by reference, as the line is held by view: both must outlive the scanner.
 */
#include "PtfLineScanner.h"

#include <algorithm>
#include <cstring>

#include "Utf8.h"

namespace scrivix::ptf {

PtfLineScanner::PtfLineScanner(std::string_view line, const PtfModel::Marks& marks) : text(line), marks(marks) {}

std::size_t PtfLineScanner::at() const { return place; }

// A place past the end, npos included, becomes the end, so the subtractions from place elsewhere
// stay in range.
void PtfLineScanner::moveTo(std::size_t to) { place = to < text.size() ? to : text.size(); }

bool PtfLineScanner::atEnd() const { return place >= text.size(); }

std::string_view PtfLineScanner::line() const { return text; }

bool PtfLineScanner::startsWith(std::string_view piece) const { return startsWithAt(place, piece); }

bool PtfLineScanner::startsWithAt(std::size_t from, std::string_view piece) const
{
    // The first test keeps the subtraction from wrapping; at the very end only an empty piece
    // still matches.
    if (from > text.size() || text.size() - from < piece.size()) {
        return false;
    }
    if (piece.size() == 1) {
        return text[from] == piece.front();
    }
    return std::memcmp(text.data() + from, piece.data(), piece.size()) == 0;
}

bool PtfLineScanner::take(std::string_view piece)
{
    if (!startsWith(piece)) {
        return false;
    }
    place += piece.size();
    return true;
}

std::size_t PtfLineScanner::blanksAhead() const
{
    std::size_t end = place;
    while (end < text.size() && text[end] == ' ') {
        ++end;
    }
    return end - place;
}

std::optional<std::string_view> PtfLineScanner::takeEnclosed()
{
    const std::string& separation = marks.separation;
    if (!startsWith(separation)) {
        return std::nullopt;
    }
    const std::size_t textStart = place + separation.size();
    const std::size_t closing = closingSeparation(textStart);
    if (closing == std::string_view::npos) {
        return std::nullopt;
    }
    place = closing + separation.size();
    return text.substr(textStart, closing - textStart);
}

// A text holds no separation character, so the first one after it closes it, unless the separation
// character has a border (it starts with what it ends with, as "''" or "<<" do): a text may then end
// with a piece of it, and the closing one is the last occurrence that overlaps the first found.
std::size_t PtfLineScanner::closingSeparation(std::size_t textStart) const
{
    const std::string& separation = marks.separation;
    const std::size_t first = findSeparation(textStart);
    if (first == std::string_view::npos) {
        return first;
    }
    std::size_t closing = first;
    // With "''" as the mark and ''x''''' as the line, the first find gives 3, but 4 matches too,
    // so the text is x' and not x. A mark of one byte never enters the loop.
    for (std::size_t later = first + 1; later < first + separation.size(); ++later) {
        if (startsWithAt(later, separation)) {
            closing = later;
        }
    }
    return closing;
}

std::optional<std::size_t> PtfLineScanner::takePaddingAndDelimiter()
{
    const std::string& delimiter = marks.delimiter;
    std::size_t ownBlanks = 0;
    while (ownBlanks < delimiter.size() && delimiter[ownBlanks] == ' ') {
        ++ownBlanks;
    }
    const std::size_t blanks = blanksAhead();
    // The delimiter's own blanks are the last of the run. With " | " before three blanks, a bar
    // and a blank, the match starts at the third blank, the place moves on by 5 and the padding is
    // 2.
    if (blanks < ownBlanks || !startsWithAt(place + blanks - ownBlanks, delimiter)) {
        return std::nullopt;
    }
    place += blanks - ownBlanks + delimiter.size();
    return blanks - ownBlanks;
}

std::size_t PtfLineScanner::findSeparation(std::size_t from) const
{
    return from > text.size() ? std::string_view::npos : text.find(marks.separation, from);
}

// first must not lie after the current place, or the length wraps and the count runs to the line's
// end.
long long PtfLineScanner::charactersFrom(std::size_t first) const
{
    return static_cast<long long>(base::characterCount(text.substr(first, place - first)));
}

std::string PtfLineScanner::shown(std::string_view piece) { return "\"" + std::string(piece) + "\""; }

std::string PtfLineScanner::alternatives(const std::vector<std::string_view>& texts)
{
    std::vector<std::string_view> once;
    for (const std::string_view text : texts) {
        if (std::find(once.begin(), once.end(), text) == once.end()) {
            once.push_back(text);
        }
    }
    std::string joined;
    for (std::size_t i = 0; i < once.size(); ++i) {
        joined += i == 0 ? "" : i + 1 == once.size() ? " or " : ", ";
        joined += shown(once[i]);
    }
    return joined;
}

std::string PtfLineScanner::shown(char c) { return shown(std::string_view(&c, 1)); }

}  // namespace scrivix::ptf
