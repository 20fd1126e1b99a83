#pragma once

// Conversion between the layer's UTF-8 paths and the UTF-16 paths of the Windows file API.
// Internal to the base library: not installed, not exported.
#if defined(_WIN32)

#include <string>

class WindowsPath {
public:
    // UTF-8 to UTF-16 with "\" separators; false for an empty text or one that is not valid UTF-8.
    static bool toWide(const std::string& utf8, std::wstring* out);
    static std::string toUtf8(const std::wstring& wide);
};

#endif
