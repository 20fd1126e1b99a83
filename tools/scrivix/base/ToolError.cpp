/*
 * Joins a fault's place and problem into the exception's text and keeps each apart for the printed
 * line.
 */
#include "ToolError.h"

#include <utility>

#include "OneLine.h"

namespace scrivix::base {

// The base is initialised first, so its text is built before the strings are moved from.
ToolError::ToolError(std::string place, std::string problem)
    : std::runtime_error(place + ": " + problem), where(std::move(place)), problemText(std::move(problem))
{
}

const std::string& ToolError::place() const { return where; }

const std::string& ToolError::problem() const { return problemText; }

std::string ToolError::line() const { return oneLine("scrivix: " + where + ": " + problemText); }

}  // namespace scrivix::base
