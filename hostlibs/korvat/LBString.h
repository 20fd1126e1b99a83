#pragma once

#include <cstddef>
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
// valid UTF-8 sequence counts as one character. The character count is kept up to date on every
// change, so getLength never scans, and pure ASCII text is indexed by bytes directly. A text ends
// at its first NUL byte, as the C string that getChar gives: operations that take a byte length
// take the bytes before a NUL only.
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

    int getLength() const;          // characters
    std::size_t getByteLength() const;
    void empty();                   // removes every character
    LBString& append(const char* text);
    LBString& append(const char* text, std::size_t byteLength);
    LBString& append(const LBString& text);

    // Replaces the text with the printf result. An argument may point into this string's own text.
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
    void assignCounted(const char* bytes, std::size_t byteLength, int characterCount);
    static int countOf(const char* bytes, std::size_t byteLength);
    LBString& appendWhole(const char* bytes, std::size_t byteLength);
    // Makes the text the given bytes, which may lie inside the text itself.
    void assignBytes(const char* bytes, std::size_t byteLength);
    // Keeps the bytes first to end of the text, which is then end - first bytes long.
    void keepBytes(std::size_t first, std::size_t end);
    // Takes over a buffer of the heap holding byteLength bytes and a NUL, room bytes in all.
    void adopt(char* buffer, std::size_t byteLength, std::size_t room);
    void release();
    std::size_t byteOffsetOf(int characterIndex) const;
    bool isAscii() const;

    char* text;              // the bytes and a NUL after them: small, or a buffer of the heap
    std::size_t byteCount;
    std::size_t room;        // bytes the storage holds before its NUL
    int characters;
    char small[smallRoom + 1];
};
