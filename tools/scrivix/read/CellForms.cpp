#include "CellForms.h"

std::string CellForms::shortest(std::string_view text)
{
    if (enclosedIn(text, '\'') || enclosedIn(text, '"')) {
        return "\"" + std::string(text) + "\"";
    }
    return std::string(text);
}

std::optional<std::string> CellForms::longer(const std::string& cell)
{
    if (enclosedIn(cell, '\'')) {
        return std::nullopt;
    }
    if (enclosedIn(cell, '"')) {
        return "'" + cell + "'";
    }
    return "\"" + cell + "\"";
}

bool CellForms::enclosedIn(std::string_view text, char quote)
{
    return text.size() >= 2 && text.front() == quote && text.back() == quote;
}
