#include "LBString.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes taken by the character that starts at bytes[0]: the length of a valid UTF-8 sequence
// (no overlong form, no surrogate, at most U+10FFFF), or 1 for a byte that does not start one.
std::size_t characterByteLength(const unsigned char* bytes, std::size_t available)
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            secondLow = 0xA0;  // below: overlong
        } else if (lead == 0xED) {
            secondHigh = 0x9F;  // above: surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            secondLow = 0x90;  // below: overlong
        } else if (lead == 0xF4) {
            secondHigh = 0x8F;  // above: beyond U+10FFFF
        }
    } else {
        return 1;
    }
    if (available < length || bytes[1] < secondLow || bytes[1] > secondHigh) {
        return 1;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuationByte(bytes[i])) {
            return 1;
        }
    }
    return length;
}

// True when none of the last size bytes (fewer than eight) has its high bit set: four bytes and the
// last four, or each byte, without a call.
bool tailHasNoHighBit(const unsigned char* bytes, std::size_t size)
{
    if (size >= 4) {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + size - 4, 4);
        return ((first | last) & 0x80808080U) == 0;
    }
    unsigned char seen = 0;
    for (std::size_t i = 0; i < size; ++i) {
        seen |= bytes[i];
    }
    return (seen & 0x80U) == 0;
}

// True when none of the words (eight bytes each) at bytes has a byte with its high bit set.
bool hasNoHighBit(const unsigned char* bytes, std::size_t words)
{
    std::uint64_t highBits = 0;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t word;
        std::memcpy(&word, bytes + 8 * i, sizeof word);
        highBits |= word;
    }
    return (highBits & 0x8080808080808080ULL) == 0;
}

// A text ends at its first NUL byte, as the C string that getChar gives it: bytes after one are
// never taken, so that every length and index agrees with that string.
std::size_t bytesBeforeNul(const char* bytes, std::size_t byteLength)
{
    const void* nul = std::memchr(bytes, '\0', byteLength);
    return nul == nullptr ? byteLength : static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
}

int countCharacters(const char* text, std::size_t byteLength)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < byteLength) {
        // Runs of ASCII, 32 and then 8 bytes at a time: each byte of such a run is a character of its own.
        while (byteLength - at >= 32 && hasNoHighBit(bytes + at, 4)) {
            at += 32;
            count += 32;
        }
        while (byteLength - at >= 8 && hasNoHighBit(bytes + at, 1)) {
            at += 8;
            count += 8;
        }
        if (byteLength - at < 8 && tailHasNoHighBit(bytes + at, byteLength - at)) {
            count += byteLength - at;
            break;
        }
        // Byte by byte up to and through the character that stopped the runs, then runs again.
        while (at < byteLength && bytes[at] < 0x80) {
            ++at;
            ++count;
        }
        if (at < byteLength) {
            at += characterByteLength(bytes + at, byteLength - at);
            ++count;
        }
    }
    return static_cast<int>(count);
}

// Byte offset where the character with the given index starts, counting from startByte, which
// starts a character; the text's end when there are fewer characters.
std::size_t advanceCharacters(const char* text, std::size_t size, std::size_t startByte, int characters)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t at = startByte;
    for (int i = 0; i < characters && at < size; ++i) {
        at += characterByteLength(bytes + at, size - at);
    }
    return at;
}

// The first character start at or after target, walking from the character start startByte.
std::size_t advanceToBoundary(const char* text, std::size_t size, std::size_t startByte, std::size_t target)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t at = startByte;
    while (at < target && at < size) {
        at += characterByteLength(bytes + at, size - at);
    }
    return at;
}

// A buffer of the heap for room bytes and a NUL. Every buffer is allocated and freed here, in the
// base library, so that a string made or changed in one module may be destroyed in another.
constexpr std::size_t largestText = static_cast<std::size_t>(-1) / 4;

char* newBuffer(std::size_t room)
{
    if (room > largestText) {
        throw std::length_error("LBString: text too long");
    }
    return static_cast<char*>(::operator new(room + 1));
}

void freeBuffer(char* buffer) { ::operator delete(buffer); }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

struct ByteRange {
    const char* data;
    std::size_t size;
};

ByteRange trimBlanksAndTabs(ByteRange range)
{
    while (range.size > 0 && isBlankOrTab(range.data[0])) {
        ++range.data;
        --range.size;
    }
    while (range.size > 0 && isBlankOrTab(range.data[range.size - 1])) {
        --range.size;
    }
    return range;
}

int compareIgnoringAsciiCase(ByteRange a, ByteRange b)
{
    const std::size_t common = a.size < b.size ? a.size : b.size;
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(lowerAscii(a.data[i]));
        const auto y = static_cast<unsigned char>(lowerAscii(b.data[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (a.size == b.size) {
        return 0;
    }
    return a.size < b.size ? -1 : 1;
}

bool bytesMatch(const char* a, const char* b, std::size_t length, bool ignoreCase)
{
    if (!ignoreCase) {
        return std::memcmp(a, b, length) == 0;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

LBString::LBString() : text(small), byteCount(0), room(smallRoom), characters(0) { small[0] = '\0'; }

LBString::LBString(const char* initial) : LBString()
{
    if (initial != nullptr) {
        assignWhole(initial, std::strlen(initial));
    }
}

LBString::LBString(const char* initial, std::size_t byteLength) : LBString()
{
    if (initial != nullptr) {
        assignWhole(initial, bytesBeforeNul(initial, byteLength));
    }
}

LBString::LBString(const LBString& other) : LBObject(other), text(small), byteCount(0), room(smallRoom), characters(0)
{
    small[0] = '\0';
    assignCounted(other.text, other.byteCount, other.characters.load(std::memory_order_relaxed));
}

LBString::LBString(LBString&& other) noexcept
    : LBObject(other), text(small), byteCount(other.byteCount), room(smallRoom),
      characters(other.characters.load(std::memory_order_relaxed))
{
    if (other.text != other.small) {
        text = other.text;
        room = other.room;
        other.text = other.small;
        other.room = smallRoom;
    } else {
        std::memcpy(small, other.small, other.byteCount + 1);
    }
    other.empty();
}

LBString& LBString::operator=(const LBString& other)
{
    if (this != &other) {
        LBObject::operator=(other);
        assignCounted(other.text, other.byteCount, other.characters.load(std::memory_order_relaxed));
    }
    return *this;
}

LBString& LBString::operator=(LBString&& other) noexcept
{
    if (this == &other) {
        return *this;
    }
    LBObject::operator=(other);
    if (other.text != other.small) {
        release();
        text = other.text;
        room = other.room;
        byteCount = other.byteCount;
        other.text = other.small;
        other.room = smallRoom;
    } else {
        // Small text fits in any string's storage: nothing to allocate.
        std::memcpy(text, other.text, other.byteCount + 1);
        byteCount = other.byteCount;
    }
    characters.store(other.characters.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.empty();
    return *this;
}

LBString& LBString::operator=(const char* assigned)
{
    if (assigned == nullptr) {
        empty();
    } else {
        assignWhole(assigned, std::strlen(assigned));
    }
    return *this;
}

LBString::~LBString() { release(); }

const char* LBString::getChar() const { return text; }

LBString::operator const char*() const { return text; }

int LBString::getLength() const { return count(); }

std::size_t LBString::getByteLength() const { return byteCount; }

void LBString::empty()
{
    byteCount = 0;
    text[0] = '\0';
    characters.store(0, std::memory_order_relaxed);
}

LBString& LBString::append(const char* appended)
{
    if (appended != nullptr) {
        appendWhole(appended, std::strlen(appended));
    }
    return *this;
}

LBString& LBString::append(const char* appended, std::size_t byteLength)
{
    if (appended != nullptr) {
        appendWhole(appended, bytesBeforeNul(appended, byteLength));
    }
    return *this;
}

LBString& LBString::append(const LBString& other) { return appendWhole(other.text, other.byteCount); }

LBString& LBString::appendWhole(const char* appended, std::size_t byteLength)
{
    if (byteLength == 0) {
        return *this;
    }
    const std::size_t oldSize = byteCount;
    const int before = characters.load(std::memory_order_relaxed);
    const bool mayJoin = oldSize > 0 && isContinuationByte(static_cast<unsigned char>(appended[0]));
    if (byteLength > room - oldSize) {
        if (byteLength > largestText - oldSize) {
            throw std::length_error("LBString: text too long");
        }
        // The room at least doubles, so that a text made of many pieces is copied a bounded number
        // of times. The appended bytes may lie in the old buffer, which is freed only afterwards.
        const std::size_t needed = oldSize + byteLength;
        const std::size_t doubled = room < largestText / 2 ? 2 * room : largestText;
        const std::size_t grown = needed > doubled ? needed : doubled;
        char* buffer = newBuffer(grown);
        std::memcpy(buffer, text, oldSize);
        std::memcpy(buffer + oldSize, appended, byteLength);
        buffer[needed] = '\0';
        adopt(buffer, needed, grown);
    } else {
        std::memmove(text + oldSize, appended, byteLength);
        byteCount = oldSize + byteLength;
        text[byteCount] = '\0';
    }
    if (before == notCounted) {
        return *this;  // the whole text is counted when its count is first needed
    }
    if (!mayJoin) {
        characters.store(before + countCharacters(text + oldSize, byteLength), std::memory_order_relaxed);
        return *this;
    }
    // The appended bytes may complete a sequence that the old text ended with. Only the last three
    // old bytes can belong to it, and every byte that is no continuation byte starts a character,
    // so counting again from the last such byte among them is enough.
    std::size_t recountFrom = oldSize;
    const std::size_t limit = oldSize >= 3 ? oldSize - 3 : 0;
    for (std::size_t at = oldSize; at > limit; --at) {
        if (!isContinuationByte(static_cast<unsigned char>(text[at - 1]))) {
            recountFrom = at - 1;
            break;
        }
    }
    characters.store(before - countCharacters(text + recountFrom, oldSize - recountFrom) +
                         countCharacters(text + recountFrom, byteCount - recountFrom),
                     std::memory_order_relaxed);
    return *this;
}

bool LBString::format(const char* pattern, ...)
{
    if (pattern == nullptr) {
        return false;
    }
    // The result goes into a buffer of its own first, because an argument may point into the text.
    char buffer[256];
    va_list arguments;
    va_start(arguments, pattern);
    va_list retry;
    va_copy(retry, arguments);
    const int needed = std::vsnprintf(buffer, sizeof buffer, pattern, arguments);
    va_end(arguments);
    if (needed < 0) {
        va_end(retry);
        return false;
    }
    const auto size = static_cast<std::size_t>(needed);
    if (size < sizeof buffer) {
        va_end(retry);
        assignWhole(buffer, bytesBeforeNul(buffer, size));
        return true;
    }
    char* result = newBuffer(size);
    std::vsnprintf(result, size + 1, pattern, retry);
    va_end(retry);
    const std::size_t kept = bytesBeforeNul(result, size);
    result[kept] = '\0';
    adopt(result, kept, size);
    characters.store(notCounted, std::memory_order_relaxed);
    return true;
}

bool LBString::isEmpty(bool blanksCountAsEmpty) const
{
    if (!blanksCountAsEmpty) {
        return byteCount == 0;
    }
    for (std::size_t i = 0; i < byteCount; ++i) {
        if (!isWhiteSpace(text[i])) {
            return false;
        }
    }
    return true;
}

LBString* LBString::left(int count, LBString* out) const
{
    if (out == nullptr) {
        return nullptr;
    }
    const int total = this->count();
    const int kept = count <= 0 ? 0 : (count < total ? count : total);
    const std::size_t end = byteOffsetOf(kept);
    if (out == this) {
        out->keepBytes(0, end);
    } else {
        out->assignBytes(text, end);
    }
    out->characters.store(kept, std::memory_order_relaxed);
    return out;
}

LBString* LBString::substring(int first, int last, LBString* out) const
{
    if (out == nullptr) {
        return nullptr;
    }
    const int total = count();
    const int from = first < 0 ? 0 : first;
    const int to = last < total - 1 ? last : total - 1;
    if (to < from) {
        out->empty();
        return out;
    }
    const std::size_t startByte = byteOffsetOf(from);
    const std::size_t endByte =
        isAscii() ? static_cast<std::size_t>(to) + 1 : advanceCharacters(text, byteCount, startByte, to - from + 1);
    if (out == this) {
        out->keepBytes(startByte, endByte);
    } else {
        out->assignBytes(text + startByte, endByte - startByte);
    }
    out->characters.store(to - from + 1, std::memory_order_relaxed);
    return out;
}

int LBString::reverseFind(const char* needle, bool ignoreCase) const
{
    if (needle == nullptr || needle[0] == '\0') {
        return -1;
    }
    const std::size_t needleSize = std::strlen(needle);
    if (needleSize > byteCount) {
        return -1;
    }
    if (isAscii()) {
        for (std::size_t at = byteCount - needleSize + 1; at > 0; --at) {
            if (bytesMatch(text + at - 1, needle, needleSize, ignoreCase)) {
                return static_cast<int>(at - 1);
            }
        }
        return -1;
    }
    // A match counts only when it covers whole characters: it starts where a character starts
    // and ends where one ends.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int found = -1;
    int index = 0;
    for (std::size_t at = 0; at + needleSize <= byteCount; ++index) {
        const std::size_t next = at + characterByteLength(bytes + at, byteCount - at);
        if (bytesMatch(text + at, needle, needleSize, ignoreCase) &&
            advanceToBoundary(text, byteCount, next, at + needleSize) == at + needleSize) {
            found = index;
        }
        at = next;
    }
    return found;
}

int LBString::compareNoCase(const char* other, bool trimBlanks) const
{
    ByteRange mine{text, byteCount};
    ByteRange theirs{other != nullptr ? other : "", other != nullptr ? std::strlen(other) : 0};
    if (trimBlanks) {
        mine = trimBlanksAndTabs(mine);
        theirs = trimBlanksAndTabs(theirs);
    }
    return compareIgnoringAsciiCase(mine, theirs);
}

int LBString::compareNoCase(const LBString* other, bool trimBlanks) const
{
    ByteRange mine{text, byteCount};
    ByteRange theirs{other != nullptr ? other->text : "", other != nullptr ? other->byteCount : 0};
    if (trimBlanks) {
        mine = trimBlanksAndTabs(mine);
        theirs = trimBlanksAndTabs(theirs);
    }
    return compareIgnoringAsciiCase(mine, theirs);
}

// Most texts are not quoted: the test is all that runs for them.
void LBString::stripQuotes(char quote)
{
    if (byteCount >= 2 && text[0] == quote && text[byteCount - 1] == quote) {
        stripEnclosing(quote);
    }
}

void LBString::stripEnclosing(char quote)
{
    const int before = characters.load(std::memory_order_relaxed);
    keepBytes(1, byteCount - 1);
    if (before != notCounted && static_cast<unsigned char>(quote) < 0x80) {
        // An ASCII byte at either end is a character of its own.
        characters.store(before - 2, std::memory_order_relaxed);
    } else {
        characters.store(notCounted, std::memory_order_relaxed);
    }
}

void LBString::upperCase()
{
    for (std::size_t i = 0; i < byteCount; ++i) {
        text[i] = upperAscii(text[i]);
    }
}

void LBString::lowerCase()
{
    for (std::size_t i = 0; i < byteCount; ++i) {
        text[i] = lowerAscii(text[i]);
    }
}

const char* LBString::getClassName() const { return "LBString"; }

bool LBString::isEqual(const LBObject* other) const
{
    const auto* string = dynamic_cast<const LBString*>(other);
    return string != nullptr && string->byteCount == byteCount && std::memcmp(string->text, text, byteCount) == 0;
}

LBObject* LBString::clone() const { return new LBString(*this); }

bool LBString::toString(LBString* out) const
{
    if (out == nullptr) {
        return false;
    }
    if (out != this) {
        *out = *this;
    }
    return true;
}

int LBString::countOf(const char* bytes, std::size_t byteLength) { return countCharacters(bytes, byteLength); }

void LBString::assignCountedLonger(const char* bytes, std::size_t byteLength, int characterCount)
{
    assignCounted(bytes, byteLength, characterCount);
}

void LBString::assignWhole(const char* bytes, std::size_t byteLength)
{
    assignBytes(bytes, byteLength);  // safe when bytes point into the text
    characters.store(notCounted, std::memory_order_relaxed);
}

void LBString::assignBytes(const char* bytes, std::size_t byteLength)
{
    if (byteLength > room) {
        // Bytes of the text itself always fit, so these lie elsewhere and the old buffer can go.
        char* buffer = newBuffer(byteLength);
        std::memcpy(buffer, bytes, byteLength);
        buffer[byteLength] = '\0';
        adopt(buffer, byteLength, byteLength);
        return;
    }
    if (byteLength > 0) {
        std::memmove(text, bytes, byteLength);
    }
    byteCount = byteLength;
    text[byteLength] = '\0';
}

void LBString::keepBytes(std::size_t first, std::size_t end)
{
    std::memmove(text, text + first, end - first);
    byteCount = end - first;
    text[byteCount] = '\0';
}

void LBString::adopt(char* buffer, std::size_t byteLength, std::size_t bufferRoom)
{
    release();
    text = buffer;
    byteCount = byteLength;
    room = bufferRoom;
}

void LBString::release()
{
    if (text != small) {
        freeBuffer(text);
        text = small;
        room = smallRoom;
    }
}

std::size_t LBString::byteOffsetOf(int characterIndex) const
{
    if (characterIndex <= 0) {
        return 0;
    }
    if (isAscii()) {
        const auto index = static_cast<std::size_t>(characterIndex);
        return index < byteCount ? index : byteCount;
    }
    return advanceCharacters(text, byteCount, 0, characterIndex);
}

// True when every character is one byte, so that character indexes are byte offsets.
bool LBString::isAscii() const { return static_cast<std::size_t>(count()) == byteCount; }

int LBString::count() const
{
    int counted = characters.load(std::memory_order_relaxed);
    if (counted == notCounted) {
        counted = countCharacters(text, byteCount);
        characters.store(counted, std::memory_order_relaxed);
    }
    return counted;
}
