#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "KorvatExport.h"
#include "LBObject.h"

#if defined(__GNUC__) || defined(__clang__)
#if defined(__MINGW32__)
#define LB_PRINTF_FORMAT(formatIndex, firstArg) __attribute__((format(gnu_printf, formatIndex, firstArg)))
#else
#define LB_PRINTF_FORMAT(formatIndex, firstArg) __attribute__((format(printf, formatIndex, firstArg)))
#endif
#else
#define LB_PRINTF_FORMAT(formatIndex, firstArg)
#endif

// UTF-8 text. Lengths and indexes count characters (code points); a byte that is not part of a
// valid UTF-8 sequence counts as one character. A text taken from characters is counted the first
// time its count is needed, and the count is then kept up to date on every change, so getLength
// scans a text at most once, and pure ASCII text is indexed by bytes directly. Strings on different
// threads are independent; a string that is only read may be read on several threads at once. A
// text ends at its first NUL byte, as the C string that getChar gives: operations that take a byte
// length take the bytes before a NUL only.
class KORVAT_API LBString : public LBObject {
public:
    LBString();
    LBString(const char* text);  // null gives an empty string
    LBString(const char* text, std::size_t byteLength);
    LBString(const LBString& other);
    LBString(LBString&& other) noexcept;
    LBString& operator=(const LBString& other);
    LBString& operator=(LBString&& other) noexcept;
    LBString& operator=(const char* text);
    ~LBString() override;

    const char* getChar() const;
    operator const char*() const;

    int getLength() const;  // characters
    std::size_t getByteLength() const;
    void empty();  // removes every character
    LBString& append(const char* text);
    LBString& append(const char* text, std::size_t byteLength);
    LBString& append(const LBString& text);

    // Replaces the text with the printf result. An argument may point into this string's own text.
    // false, the text as it was, when the C library cannot make the result (one longer than its int
    // counts, 2,147,483,647 bytes) or there is no pattern; std::bad_alloc without memory for it.
    bool format(const char* pattern, ...) LB_PRINTF_FORMAT(2, 3);

    // false: true when there is no character. true: also when every character is a blank, tab,
    // CR, LF, VT or FF.
    bool isEmpty(bool blanksCountAsEmpty) const;

    // The first count characters, into out; out may be this string.
    LBString* left(int count, LBString* out) const;
    // Characters first to last inclusive, into out; out may be this string. An empty range
    // (last < first, or nothing of it inside the text) gives an empty text.
    LBString* substring(int first, int last, LBString* out) const;
    // Character index of the last occurrence of text, -1 when there is none.
    int reverseFind(const char* text, bool ignoreCase) const;
    // 0 when equal ignoring the case of ASCII letters; <0 or >0 as the first difference orders.
    // With trimBlanks the blanks and tabs around both texts are left out of the comparison.
    int compareNoCase(const char* other, bool trimBlanks) const;
    int compareNoCase(const LBString* other, bool trimBlanks) const;
    // Removes one pair of quote characters enclosing the text (at least two characters).
    void stripQuotes(char quote);
    // ASCII letters only; every other byte stays as it is.
    void upperCase();
    void lowerCase();

    const char* getClassName() const override;
    bool isEqual(const LBObject* other) const override;
    LBObject* clone() const override;
    bool toString(LBString* out) const override;

private:
    friend class LBTableEx;  // keeps its cells' character counts and hands them over with the text

    // Text that fits in this many bytes stays in the string itself; longer text has a buffer of
    // the heap, which the string keeps when the text shrinks, so that a string read into again and
    // again (a cell, a line) allocates only when its text outgrows every earlier one.
    static constexpr std::size_t smallRoom = 19;

    // The bytes hold no NUL: the callers have stopped at the first one already.
    void assignWhole(const char* bytes, std::size_t byteLength);
    // The table hands its cells over here, one read at a time: the bytes never lie in this string,
    // and a cell that fits is copied in place.
    void assignCounted(const char* bytes, std::size_t byteLength, int characterCount)
    {
        if (byteLength <= 16 && byteLength <= room) {
            copyFewBytes(text, bytes, byteLength);
            byteCount = byteLength;
            text[byteLength] = '\0';
        } else {
            assignBytes(bytes, byteLength);
        }
        characters.store(characterCount, std::memory_order_relaxed);
    }
    // The same for bytes that have at least paddedCopy bytes to read from their start, whatever
    // their length (unless there are none): a text that is no longer goes in by one copy of that
    // size.
    static constexpr std::size_t paddedCopy = 16;
    static_assert(paddedCopy <= smallRoom, "a padded copy fits in every string's storage");
    void assignPadded(const char* bytes, std::size_t byteLength, int characterCount)
    {
        if (byteLength <= paddedCopy) {
            char* const to = text;
            if (byteLength != 0) {
                std::memcpy(to, bytes, paddedCopy);  // the storage holds smallRoom bytes at least
            }
            to[byteLength] = '\0';
            byteCount = byteLength;
            characters.store(characterCount, std::memory_order_relaxed);
        } else {
            assignCountedLonger(bytes, byteLength, characterCount);
        }
    }
    // assignCounted, called rather than inlined.
    void assignCountedLonger(const char* bytes, std::size_t byteLength, int characterCount);
    static int countOf(const char* bytes, std::size_t byteLength);
    LBString& appendWhole(const char* bytes, std::size_t byteLength);
    // Makes the text the given bytes, which may lie inside the text itself.
    void assignBytes(const char* bytes, std::size_t byteLength);
    // Keeps the bytes first to end of the text, which is then end - first bytes long.
    void keepBytes(std::size_t first, std::size_t end);
    // Removes the first and the last byte, both the quote.
    void stripEnclosing(char quote);
    // Takes over a buffer of the heap holding byteLength bytes and a NUL, room bytes in all.
    void adopt(char* buffer, std::size_t byteLength, std::size_t room);
    void release();
    // The character count, counted now if the text has not been counted yet.
    int count() const;
    std::size_t byteOffsetOf(int characterIndex) const;
    bool isAscii() const;

    // Copies up to 16 bytes between buffers that do not overlap, each byte read before any is written.
    static void copyFewBytes(char* to, const char* from, std::size_t size)
    {
        if (size >= 8) {
            std::uint64_t head;
            std::uint64_t tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + size - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + size - 8, &tail, 8);
        } else if (size >= 4) {
            std::uint32_t head;
            std::uint32_t tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + size - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + size - 4, &tail, 4);
        } else if (size > 0) {
            const char first = from[0];
            const char middle = from[size / 2];
            const char last = from[size - 1];
            to[0] = first;
            to[size / 2] = middle;
            to[size - 1] = last;
        }
    }

    static constexpr int notCounted = -1;

    char* text;  // the bytes and a NUL after them: small, or a buffer of the heap
    std::size_t byteCount;
    std::size_t room;  // bytes the storage holds before its NUL
    // notCounted until the count is first needed; atomic, so that threads that only read the string
    // may count it at the same time.
    mutable std::atomic<int> characters;
    char small[smallRoom + 1];
};
