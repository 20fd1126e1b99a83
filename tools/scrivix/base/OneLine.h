#pragma once

#include <string>
#include <string_view>

namespace scrivix::base {

// A text of a message as it stands on one line: each control character escaped as JSON writes it
// ("\n", "\t", "\u001b", ...), so that a name or a path that holds a line break keeps the message on
// its line, shown as the job's JSON shows it.
std::string oneLine(std::string_view text);

}  // namespace scrivix::base
