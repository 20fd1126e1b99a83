#include "PtfLines.h"

#include <cstring>

#include "Utf8.h"

PtfLines::PtfLines(std::string_view text) : text(text)
{
    const char* const data = text.data();
    std::size_t from = 0;
    while (from < text.size()) {
        const void* found = std::memchr(data + from, '\n', text.size() - from);
        if (found == nullptr) {
            starts.push_back(from);
            ends.push_back(text.size());
            break;
        }
        const auto lineEnd = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        const bool crLf = lineEnd > from && data[lineEnd - 1] == '\r';
        starts.push_back(from);
        ends.push_back(crLf ? lineEnd - 1 : lineEnd);
        crLfCount += crLf ? 1U : 0U;
        from = lineEnd + 1;
    }
}

std::size_t PtfLines::count() const { return starts.size(); }

std::string_view PtfLines::at(std::size_t index) const
{
    return text.substr(starts[index], ends[index] - starts[index]);
}

std::size_t PtfLines::crLfEnds() const { return crLfCount; }

std::string PtfLines::withLfEnds() const
{
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < count(); ++i) {
        lines.append(at(i));
        lines.push_back('\n');
    }
    if (!text.empty() && text.back() != '\n') {
        lines.pop_back();  // the last line had no line end
    }
    return lines;
}

std::string PtfLines::place(const std::string& name, std::size_t index, std::size_t byteInLine) const
{
    const std::size_t column = index < count() ? scrivix::base::characterCount(at(index).substr(0, byteInLine)) + 1 : 1;
    return name + ":" + std::to_string(index + 1) + ":" + std::to_string(column);
}

std::string PtfLines::endPlace(const std::string& name) const
{
    if (count() > 0 && text.back() != '\n') {
        return place(name, count() - 1, at(count() - 1).size());
    }
    return place(name, count(), 0);
}
