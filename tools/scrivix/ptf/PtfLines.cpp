/*
 * Splits a text once, on construction, into start and end offsets, and answers by line index from
 * those. Nothing is copied: the lines given out are views into the caller's text. Indexes count
 * from 0, while the places made for messages count from 1.
 */
#include "PtfLines.h"

#include <algorithm>
#include <cstring>

#include "Utf8.h"

namespace scrivix::ptf {

PtfLines::PtfLines(std::string_view text) : whole(text), markLength(base::byteOrderMarkLength(text))
{
    const char* const data = text.data();
    std::size_t from = markLength;
    // A text that ends with a line end leaves from at its size, so no empty line follows it.
    while (from < text.size()) {
        const void* found = std::memchr(data + from, '\n', text.size() - from);
        if (found == nullptr) {
            starts.push_back(from);
            ends.push_back(text.size());
            break;
        }
        const auto lineEnd = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        // Without the first test, an empty line would look at a byte before its own start.
        const bool crLf = lineEnd > from && data[lineEnd - 1] == '\r';
        starts.push_back(from);
        ends.push_back(crLf ? lineEnd - 1 : lineEnd);
        if (crLf) {
            // Indexes are added in rising order, which the binary search in endsWithCrLf needs.
            crLfLines.push_back(starts.size() - 1);
        }
        ++lineEnds;
        from = lineEnd + 1;
    }
}

std::size_t PtfLines::count() const { return starts.size(); }

// index must be below count(); it is not checked here.
std::string_view PtfLines::at(std::size_t index) const
{
    return whole.substr(starts[index], ends[index] - starts[index]);
}

std::string_view PtfLines::trimmed(std::size_t index) const
{
    std::string_view line = at(index);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return line;
}

std::string_view PtfLines::trimmedAfter(std::size_t index, std::size_t skip) const
{
    const std::string_view line = trimmed(index);
    return line.size() > skip ? line.substr(skip) : std::string_view();
}

bool PtfLines::isBlank(std::size_t index) const { return trimmed(index).empty(); }

std::size_t PtfLines::crLfEnds() const { return crLfLines.size(); }

bool PtfLines::endsWithCrLf(std::size_t index) const
{
    return std::binary_search(crLfLines.begin(), crLfLines.end(), index);
}

bool PtfLines::allCrLf() const { return lineEnds > 0 && crLfLines.size() == lineEnds; }

std::size_t PtfLines::byteOrderMark() const { return markLength; }

std::string PtfLines::withLfEnds() const
{
    std::string lines;
    lines.reserve(whole.size());
    lines.append(whole.substr(0, markLength));
    for (std::size_t i = 0; i < count(); ++i) {
        lines.append(at(i));
        lines.push_back('\n');
    }
    // A text of a byte-order mark alone has no lines, and without the count test it would lose the
    // mark's last byte.
    if (!whole.empty() && whole.back() != '\n' && count() > 0) {
        lines.pop_back();  // the last line had no line end
    }
    return lines;
}

std::string PtfLines::place(const std::string& name, std::size_t index, std::size_t byteInLine) const
{
    // An index equal to count() is allowed and gives column 1, which endPlace uses.
    const std::size_t column = index < count() ? base::characterCount(at(index).substr(0, byteInLine)) + 1 : 1;
    return name + ":" + std::to_string(index + 1) + ":" + std::to_string(column);
}

std::string PtfLines::endPlace(const std::string& name) const
{
    // "a\nb" ends at 2:2, "a\n" at 2:1 and an empty text at 1:1.
    if (count() > 0 && whole.back() != '\n') {
        return place(name, count() - 1, at(count() - 1).size());
    }
    return place(name, count(), 0);
}

}  // namespace scrivix::ptf
