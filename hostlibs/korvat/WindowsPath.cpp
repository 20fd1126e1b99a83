/*
 * Converts paths between UTF-8 and UTF-16, calling the Windows function twice each way: once to
 * measure, once to fill a string of that length. Separators change in toWide alone, so "a/b" comes
 * back from a round trip as "a\b".
 */
#include "WindowsPath.h"

#if defined(_WIN32)

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

bool WindowsPath::toWide(const std::string& utf8, std::wstring* out)
{
    if (utf8.empty()) {
        return false;
    }
    const int size = static_cast<int>(utf8.size());
    // The flag makes malformed UTF-8 fail instead of being replaced by substitute characters.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, &wide[0], length) != length) {
        return false;
    }
    for (wchar_t& c : wide) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    *out = wide;
    return true;
}

std::string WindowsPath::toUtf8(const std::wstring& wide)
{
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        // Empty input ends here as well.
        return std::string();
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, &text[0], length, nullptr, nullptr);
    return text;
}

#endif
