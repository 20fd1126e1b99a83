/*
 * Turns direction codes into text and keeps a process-wide store of string values under
 * slash-separated keys. Values written by setGlobalData are read by getFromGlobalData, which can
 * fall back to parent keys.
 */
#include "LDUtil.h"

#include <map>
#include <string>

#include "LBString.h"
#include "LDPort.h"

namespace {

// The host's global data: one store for the whole process.
std::map<std::string, std::string>& globalData()
{
    // Created on first use, so it is ready even for calls made during static initialisation.
    static std::map<std::string, std::string> data;
    return data;
}

// The value held under key; with inherit, that of the nearest parent key when key has none.
const std::string* findGlobalValue(const std::string& key, bool inherit)
{
    const auto& data = globalData();
    std::string current = key;
    while (true) {
        const auto found = data.find(current);
        // An empty value counts as none, so an inheriting search goes on past it.
        if (found != data.end() && !found->second.empty()) {
            return &found->second;
        }
        const std::size_t slash = current.rfind('/');
        if (!inherit || slash == std::string::npos) {
            return nullptr;
        }
        // Drops the last key part: a/b/c is followed by a/b, then a, and the search ends when no
        // slash is left.
        current.erase(slash);
    }
}

std::string trimBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

LBString* LDUtil::getDirectionText(int, int code, LBString* text, Domain)
{
    if (text == nullptr) {
        return nullptr;
    }
    switch (code) {
    case LDPort::Input:
        *text = "INPUT";
        break;
    case LDPort::Output:
        *text = "OUTPUT";
        break;
    // Covers Inout and also codes outside the enum.
    default:
        *text = "INOUT";
        break;
    }
    return text;
}

LBString* LDUtil::getFromGlobalData(LBString* value, const char* key, bool inherit, bool trim)
{
    if (value == nullptr) {
        return nullptr;
    }
    // Cleared up front, so a null key or a failed search leaves an empty string and not old text.
    value->empty();
    if (key == nullptr) {
        return value;
    }
    const std::string* found = findGlobalValue(key, inherit);
    if (found == nullptr) {
        return value;
    }
    // Trimming comes after the search: a value of blanks counts as found, hides the parent's value
    // and yields an empty result.
    const std::string text = trim ? trimBlanks(*found) : *found;
    *value = LBString(text.data(), text.size());
    return value;
}

void LDUtil::setGlobalData(const char* key, const char* value)
{
    if (key == nullptr) {
        return;
    }
    if (value == nullptr) {
        globalData().erase(key);
    } else {
        globalData()[key] = value;
    }
}

void LDUtil::clearGlobalData() { globalData().clear(); }
