#include "LBString.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

bool isContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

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
            secondLow = 0xA0;   // below: overlong
        } else if (lead == 0xED) {
            secondHigh = 0x9F;  // above: surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            secondLow = 0x90;   // below: overlong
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

// True when none of the last size bytes (fewer than eight) has its high bit set.
bool tailHasNoHighBit(const unsigned char* bytes, std::size_t size)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, size);
    return (word & 0x8080808080808080ULL) == 0;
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
        if (at == byteLength) {
            break;
        }
        if (byteLength - at < 8 && tailHasNoHighBit(bytes + at, byteLength - at)) {
            count += byteLength - at;
            break;
        }
        at += bytes[at] < 0x80 ? 1 : characterByteLength(bytes + at, byteLength - at);
        ++count;
    }
    return static_cast<int>(count);
}

// Byte offset where the character with the given index starts, counting from startByte, which
// starts a character; the text's end when there are fewer characters.
std::size_t advanceCharacters(const std::string& text, std::size_t startByte, int characters)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = startByte;
    for (int i = 0; i < characters && at < text.size(); ++i) {
        at += characterByteLength(bytes + at, text.size() - at);
    }
    return at;
}

// The first character start at or after target, walking from the character start startByte.
std::size_t advanceToBoundary(const std::string& text, std::size_t startByte, std::size_t target)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = startByte;
    while (at < target && at < text.size()) {
        at += characterByteLength(bytes + at, text.size() - at);
    }
    return at;
}

// Makes target the bytes start .. end of source; target may be source itself.
void keepSlice(std::string& target, const std::string& source, std::size_t start, std::size_t end)
{
    if (&target == &source) {
        target.erase(end);
        target.erase(0, start);
    } else {
        target.assign(source, start, end - start);
    }
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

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

LBString::LBString() : characters(0) {}

LBString::LBString(const char* text) : characters(0)
{
    if (text != nullptr) {
        assignWhole(text, std::strlen(text));
    }
}

LBString::LBString(const char* text, std::size_t byteLength) : characters(0)
{
    if (text != nullptr) {
        assignWhole(text, bytesBeforeNul(text, byteLength));
    }
}

LBString::LBString(const LBString& other) : LBObject(other), text(other.text), characters(other.characters) {}

LBString::LBString(LBString&& other) noexcept
    : LBObject(other), text(std::move(other.text)), characters(other.characters)
{
    other.text.clear();
    other.characters = 0;
}

LBString& LBString::operator=(const LBString& other)
{
    if (this != &other) {
        LBObject::operator=(other);
        text = other.text;
        characters = other.characters;
    }
    return *this;
}

LBString& LBString::operator=(LBString&& other) noexcept
{
    if (this != &other) {
        LBObject::operator=(other);
        text = std::move(other.text);
        characters = other.characters;
        other.text.clear();
        other.characters = 0;
    }
    return *this;
}

LBString& LBString::operator=(const char* text)
{
    if (text == nullptr) {
        empty();
    } else {
        assignWhole(text, std::strlen(text));
    }
    return *this;
}

LBString::~LBString() = default;

const char* LBString::getChar() const
{
    return text.c_str();
}

LBString::operator const char*() const
{
    return text.c_str();
}

int LBString::getLength() const
{
    return characters;
}

std::size_t LBString::getByteLength() const
{
    return text.size();
}

void LBString::empty()
{
    text.clear();
    characters = 0;
}

LBString& LBString::append(const char* text)
{
    if (text != nullptr) {
        appendWhole(text, std::strlen(text));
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

LBString& LBString::append(const LBString& other)
{
    return appendWhole(other.text.data(), other.text.size());
}

LBString& LBString::appendWhole(const char* appended, std::size_t byteLength)
{
    if (byteLength == 0) {
        return *this;
    }
    const std::size_t oldSize = text.size();
    const bool mayJoin = oldSize > 0 && isContinuationByte(static_cast<unsigned char>(appended[0]));
    text.append(appended, byteLength);  // safe when appended points into text
    if (!mayJoin) {
        characters += countCharacters(text.data() + oldSize, byteLength);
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
    characters -= countCharacters(text.data() + recountFrom, oldSize - recountFrom);
    characters += countCharacters(text.data() + recountFrom, text.size() - recountFrom);
    return *this;
}

bool LBString::format(const char* pattern, ...)
{
    if (pattern == nullptr) {
        return false;
    }
    // The result goes into a buffer of its own first, because an argument may point into text.
    char small[256];
    va_list arguments;
    va_start(arguments, pattern);
    va_list retry;
    va_copy(retry, arguments);
    const int needed = std::vsnprintf(small, sizeof small, pattern, arguments);
    va_end(arguments);
    if (needed < 0) {
        va_end(retry);
        return false;
    }
    const auto size = static_cast<std::size_t>(needed);
    if (size < sizeof small) {
        va_end(retry);
        assignWhole(small, bytesBeforeNul(small, size));
        return true;
    }
    std::string result(size + 1, '\0');
    std::vsnprintf(&result[0], size + 1, pattern, retry);
    va_end(retry);
    result.resize(bytesBeforeNul(result.data(), size));
    text = std::move(result);
    characters = countCharacters(text.data(), text.size());
    return true;
}

bool LBString::isEmpty(bool blanksCountAsEmpty) const
{
    if (!blanksCountAsEmpty) {
        return text.empty();
    }
    for (char c : text) {
        if (!isWhiteSpace(c)) {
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
    const int kept = count <= 0 ? 0 : (count < characters ? count : characters);
    keepSlice(out->text, text, 0, byteOffsetOf(kept));
    out->characters = kept;
    return out;
}

LBString* LBString::substring(int first, int last, LBString* out) const
{
    if (out == nullptr) {
        return nullptr;
    }
    const int from = first < 0 ? 0 : first;
    const int to = last < characters - 1 ? last : characters - 1;
    if (to < from) {
        out->empty();
        return out;
    }
    const std::size_t startByte = byteOffsetOf(from);
    const std::size_t endByte = isAscii() ? static_cast<std::size_t>(to) + 1
                                          : advanceCharacters(text, startByte, to - from + 1);
    keepSlice(out->text, text, startByte, endByte);
    out->characters = to - from + 1;
    return out;
}

int LBString::reverseFind(const char* needle, bool ignoreCase) const
{
    if (needle == nullptr || needle[0] == '\0') {
        return -1;
    }
    const std::size_t needleSize = std::strlen(needle);
    if (needleSize > text.size()) {
        return -1;
    }
    if (isAscii()) {
        for (std::size_t at = text.size() - needleSize + 1; at > 0; --at) {
            if (bytesMatch(text.data() + at - 1, needle, needleSize, ignoreCase)) {
                return static_cast<int>(at - 1);
            }
        }
        return -1;
    }
    // A match counts only when it covers whole characters: it starts where a character starts
    // and ends where one ends.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    int found = -1;
    int index = 0;
    for (std::size_t at = 0; at + needleSize <= text.size(); ++index) {
        const std::size_t next = at + characterByteLength(bytes + at, text.size() - at);
        if (bytesMatch(text.data() + at, needle, needleSize, ignoreCase) &&
            advanceToBoundary(text, next, at + needleSize) == at + needleSize) {
            found = index;
        }
        at = next;
    }
    return found;
}

int LBString::compareNoCase(const char* other, bool trimBlanks) const
{
    ByteRange mine{text.data(), text.size()};
    ByteRange theirs{other != nullptr ? other : "", other != nullptr ? std::strlen(other) : 0};
    if (trimBlanks) {
        mine = trimBlanksAndTabs(mine);
        theirs = trimBlanksAndTabs(theirs);
    }
    return compareIgnoringAsciiCase(mine, theirs);
}

int LBString::compareNoCase(const LBString* other, bool trimBlanks) const
{
    ByteRange mine{text.data(), text.size()};
    ByteRange theirs{other != nullptr ? other->text.data() : "", other != nullptr ? other->text.size() : 0};
    if (trimBlanks) {
        mine = trimBlanksAndTabs(mine);
        theirs = trimBlanksAndTabs(theirs);
    }
    return compareIgnoringAsciiCase(mine, theirs);
}

void LBString::stripQuotes(char quote)
{
    if (text.size() < 2 || text.front() != quote || text.back() != quote) {
        return;
    }
    text.pop_back();
    text.erase(0, 1);
    if (static_cast<unsigned char>(quote) < 0x80) {
        characters -= 2;  // an ASCII byte at either end is a character of its own
    } else {
        characters = countCharacters(text.data(), text.size());
    }
}

void LBString::upperCase()
{
    for (char& c : text) {
        c = upperAscii(c);
    }
}

void LBString::lowerCase()
{
    for (char& c : text) {
        c = lowerAscii(c);
    }
}

const char* LBString::getClassName() const
{
    return "LBString";
}

bool LBString::isEqual(const LBObject* other) const
{
    const auto* string = dynamic_cast<const LBString*>(other);
    return string != nullptr && string->text == text;
}

LBObject* LBString::clone() const
{
    return new LBString(*this);
}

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

int LBString::countOf(const char* bytes, std::size_t byteLength)
{
    return countCharacters(bytes, byteLength);
}

void LBString::assignCounted(const char* bytes, std::size_t byteLength, int characterCount)
{
    text.assign(bytes, byteLength);
    characters = characterCount;
}

void LBString::assignWhole(const char* bytes, std::size_t byteLength)
{
    text.assign(bytes, byteLength);  // safe when bytes point into text
    characters = countCharacters(text.data(), text.size());
}

std::size_t LBString::byteOffsetOf(int characterIndex) const
{
    if (characterIndex <= 0) {
        return 0;
    }
    if (isAscii()) {
        const auto index = static_cast<std::size_t>(characterIndex);
        return index < text.size() ? index : text.size();
    }
    return advanceCharacters(text, 0, characterIndex);
}

// True when every character is one byte, so that character indexes are byte offsets.
bool LBString::isAscii() const
{
    return static_cast<std::size_t>(characters) == text.size();
}
