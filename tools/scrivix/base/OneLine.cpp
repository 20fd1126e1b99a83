/*
 * Copies a text byte by byte, replacing control bytes by escapes; bytes from 0x80 up pass through
 * unchanged, so UTF-8 characters stay whole.
 */
#include "OneLine.h"

#include <cstdio>

namespace scrivix::base {

std::string oneLine(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes
        // below 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\b':
            shown += "\\b";
            continue;
        case '\f':
            shown += "\\f";
            continue;
        case '\n':
            shown += "\\n";
            continue;
        case '\r':
            shown += "\\r";
            continue;
        case '\t':
            shown += "\\t";
            continue;
        default:
            break;
        }
        if (byte < 0x20U || byte == 0x7FU) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace scrivix::base
