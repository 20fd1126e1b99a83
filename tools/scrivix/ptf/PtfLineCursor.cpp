#include "PtfLineCursor.h"

#include <algorithm>

#include "Utf8.h"

namespace scrivix::ptf {

long long PtfLineCursor::charactersBetween(std::size_t from, std::size_t to) const
{
    return static_cast<long long>(base::characterCount(text.substr(from, to - from)));
}

std::size_t PtfLineCursor::afterCharacters(std::size_t from, long long count) const
{
    std::size_t at = from;
    for (long long seen = 0; seen < count; ++seen) {
        if (at >= text.size()) {
            return std::string_view::npos;
        }
        ++at;
        while (at < text.size() && base::isContinuationByte(text[at])) {
            ++at;
        }
    }
    return at;
}

// In double quotation marks, as the job's JSON writes a text: a mark that is itself a quotation
// mark or a backslash reads as one ("\"" rather than """), and the line's control characters
// are shown the same way when the message is written (oneLine).
std::string PtfLineCursor::shown(std::string_view piece)
{
    std::string text = "\"";
    for (const char c : piece) {
        if (c == '"' || c == '\\') {
            text.push_back('\\');
        }
        text.push_back(c);
    }
    return text + "\"";
}

std::string PtfLineCursor::alternatives(const std::vector<std::string_view>& texts)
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

std::string PtfLineCursor::shown(char c) { return shown(std::string_view(&c, 1)); }

}  // namespace scrivix::ptf
