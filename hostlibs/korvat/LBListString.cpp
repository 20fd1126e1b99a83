/*
 * Narrows LBList to strings. LBList::add is not virtual, so the unchecked casts in getNext and
 * getAt hold only while nothing but LBString objects is added through the base class.
 */
#include "LBListString.h"

#include <string>

LBListString::LBListString(bool ownsElements, bool flag2, bool flag3, int initialCapacity)
    : LBList(ownsElements, flag2, flag3, initialCapacity)
{
}

void LBListString::add(LBString* text) { LBList::add(text); }

LBString* LBListString::getNext(LBPosition* position) { return static_cast<LBString*>(LBList::getNext(position)); }

LBString* LBListString::getAt(int index) const { return static_cast<LBString*>(LBList::getAt(index)); }

LBString* LBListString::getAsStr(LBString* out, const char* separator) const
{
    if (out == nullptr) {
        return nullptr;
    }
    const std::string between = separator != nullptr ? separator : "";
    // The first pass only measures, so that the second can append without growing the buffer.
    // Entries "ab", null and "c" with separator ", " give 2 + 2 + 0 + 2 + 1 = 7 bytes: a null
    // entry has no text but keeps its separator.
    std::size_t total = 0;
    for (int i = 0; i < getSize(); ++i) {
        const LBString* entry = getAt(i);
        total += (entry != nullptr ? entry->getByteLength() : 0) + (i > 0 ? between.size() : 0);
    }
    // Joined apart from out, which may itself be one of the entries.
    std::string joined;
    joined.reserve(total);
    for (int i = 0; i < getSize(); ++i) {
        if (i > 0) {
            joined += between;
        }
        if (const LBString* entry = getAt(i)) {
            joined.append(entry->getChar(), entry->getByteLength());
        }
    }
    *out = LBString(joined.data(), joined.size());
    return out;
}

const char* LBListString::getClassName() const { return "LBListString"; }
