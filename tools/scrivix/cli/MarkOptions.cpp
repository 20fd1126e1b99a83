/*
 * Puts the two mark options on a command and, once the line is parsed, turns down an empty mark; a
 * callback runs only for an option that is given, so an absent one stays without a value and
 * passes check.
 */
#include "MarkOptions.h"

#include <CLI/CLI.hpp>

#include "ToolError.h"

namespace scrivix::cli {

using base::ToolError;

void MarkOptions::addTo(CLI::App& command, MarkOptions& options)
{
    // The callbacks hold options by reference, so it must live until parsing is over.
    command.add_option_function<std::string>(
        "--separation", [&options](const std::string& text) { options.separation = text; },
        "the separation character, where a file does not show it");
    command.add_option_function<std::string>(
        "--delimiter", [&options](const std::string& text) { options.delimiter = text; },
        "the delimiter, where a file does not show it");
}

void MarkOptions::check() const
{
    if (separation && separation->empty()) {
        throw ToolError("--separation", "expected a text of one character or more");
    }
    if (delimiter && delimiter->empty()) {
        throw ToolError("--delimiter", "expected a text of one character or more");
    }
}

}  // namespace scrivix::cli
