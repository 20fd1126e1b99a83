#pragma once

#include <string_view>

namespace scrivix::base {

// Whether text starts with start.
inline bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Whether text ends with end.
inline bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace scrivix::base
