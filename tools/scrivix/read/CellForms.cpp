/*
 * Quotes a text so that stripping the cell gives it back, and steps from one such cell to the next
 * longer one.
 */
#include "CellForms.h"

namespace scrivix::read {

std::string shortestCell(std::string_view text)
{
    if (enclosedIn(text, '\'') || enclosedIn(text, '"')) {
        return "\"" + std::string(text) + "\"";
    }
    return std::string(text);
}

std::optional<std::string> longerCell(const std::string& cell)
{
    // The text a gives a, then "a", then '"a"', then nothing.
    if (enclosedIn(cell, '\'')) {
        return std::nullopt;
    }
    if (enclosedIn(cell, '"')) {
        return "'" + cell + "'";
    }
    return "\"" + cell + "\"";
}

bool enclosedIn(std::string_view text, char quote)
{
    return text.size() >= 2 && text.front() == quote && text.back() == quote;
}

}  // namespace scrivix::read
