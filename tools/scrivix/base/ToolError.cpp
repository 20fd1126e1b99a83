#include "ToolError.h"

#include <cstdio>
#include <utility>

namespace {

// Control characters (a key may hold a line break) are shown as \u00XX, so that the line stays one.
std::string printable(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20U || byte == 0x7FU) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace

ToolError::ToolError(std::string place, std::string problem)
    : std::runtime_error(place + ": " + problem), where(std::move(place)), problemText(std::move(problem))
{
}

const std::string& ToolError::place() const { return where; }

const std::string& ToolError::problem() const { return problemText; }

std::string ToolError::line() const { return printable("scrivix: " + where + ": " + problemText); }
