/*
 * Exercises LBString with GoogleTest: a text class that holds UTF-8 bytes yet counts and indexes
 * by character. The first suite fixes the counting rule that later tests lean on, since many of
 * them compare getLength after an operation with the count of a fresh string made from the
 * expected text. Parameterized suites run one body over a table of labelled cases, while the other
 * tests loop over local tables or follow a few strings through a series of calls. Later tests turn
 * to state that callers do not see directly: where the text is stored, whether its count has been
 * taken yet, and where a NUL byte ends it.
 */
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "LBString.h"

namespace {

// One row of the counting table. A well-formed UTF-8 sequence counts as one character, and a byte
// that belongs to no such sequence counts as one by itself.
struct CountCase {
    // Doubles as the test's name suffix through the lambda given to INSTANTIATE_TEST_SUITE_P.
    // GoogleTest needs these suffixes to be unique within a suite and made of letters, digits and
    // underscores, so a new row must keep to that.
    const char* label;
    std::string bytes;
    int characters;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in its
// messages; without it the struct would appear as a dump of raw bytes.
void PrintTo(const CountCase& c, std::ostream* out) { *out << c.label; }

class CharacterCount : public ::testing::TestWithParam<CountCase> {};

// Feeds the same bytes in by three routes, the constructor with a length, assignment from a C
// string and append to an empty string, because each must arrive at the same count.
TEST_P(CharacterCount, CountsCodePointsAndInvalidBytesOneEach)
{
    const CountCase& c = GetParam();
    EXPECT_EQ(LBString(c.bytes.data(), c.bytes.size()).getLength(), c.characters);
    LBString assigned;
    assigned = c.bytes.c_str();
    EXPECT_EQ(assigned.getLength(), c.characters);
    LBString appended("");
    appended.append(c.bytes.c_str());
    EXPECT_EQ(appended.getLength(), c.characters);
}

// Rejected sequences fall apart into single bytes. In truncatedBeforeLetter, E2 announces three
// bytes but only 82 follows before "a", so the count is 1 + 1 + 1 = 3. Overlong forms, surrogates
// such as ED A0 80 and values above U+10FFFF such as F4 90 80 80 are rejected as a whole, giving 3
// and 4. Some literals are split in two because a hex escape takes in every hex digit that
// follows: "\xB15" would be one escape, not B1 and "5".
INSTANTIATE_TEST_SUITE_P(
    Utf8, CharacterCount,
    ::testing::Values(CountCase{"empty", "", 0}, CountCase{"ascii", "R12", 3}, CountCase{"ohm", "10k\xCE\xA9", 4},
                      CountCase{"plusMinus",
                                "\xC2\xB1"
                                "5%",
                                3},
                      CountCase{"euro", "\xE2\x82\xAC", 1}, CountCase{"fourByte", "\xF0\x9F\x98\x80", 1},
                      CountCase{"highestCodePoint", "\xF4\x8F\xBF\xBF", 1}, CountCase{"loneFF", "\xFF", 1},
                      CountCase{"ffBetweenLetters",
                                "a\xFF"
                                "b",
                                3},
                      CountCase{"loneContinuation", "\x80", 1}, CountCase{"truncatedAtEnd", "\xE2\x82", 2},
                      CountCase{"truncatedBeforeLetter",
                                "\xE2\x82"
                                "a",
                                3},
                      CountCase{"leadAtEnd", "x\xC2", 2}, CountCase{"overlongTwoByte", "\xC0\xAF", 2},
                      CountCase{"overlongThreeByte", "\xE0\x80\xAF", 3},
                      CountCase{"overlongFourByte", "\xF0\x8F\xBF\xBF", 4}, CountCase{"surrogate", "\xED\xA0\x80", 3},
                      CountCase{"beyondUnicode", "\xF4\x90\x80\x80", 4}, CountCase{"leadF5", "\xF5\x80\x80\x80", 4},
                      CountCase{"extraContinuation", "\xE2\x82\xAC\xAC", 2}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.label); });

// Every split of a text with valid and invalid sequences: appending the second piece to the first
// must count as the whole text does, including sequences that the second piece completes.
TEST(LBStringAppend, CountMatchesTheWholeTextAtEverySplit)
{
    // Twenty bytes: a, Ω, €, a four-byte character, a cut-off E2 82, b, a lone FF, a lone 80, ±
    // and the surrogate ED A0 80. That counts as 1 + 1 + 1 + 1 + 2 + 1 + 1 + 1 + 1 + 3 = 13.
    const std::string whole = "a\xCE\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x82"
                              "b\xFF\x80\xC2\xB1\xED\xA0\x80";
    const int expected = LBString(whole.c_str()).getLength();
    // An ASSERT, since with a wrong count for the whole text the comparisons below would mean
    // nothing.
    ASSERT_EQ(expected, 13);
    // Both ends are included: split 0 appends everything to an empty string, and the last split
    // appends an empty text to the whole. A split inside € leaves one or two stray bytes that the
    // second piece must turn back into one character.
    for (std::size_t split = 0; split <= whole.size(); ++split) {
        LBString joined(whole.substr(0, split).c_str());
        joined.append(whole.substr(split).c_str());
        EXPECT_EQ(joined.getLength(), expected) << "split at byte " << split;
    }
    // The hardest split: every multi-byte character is left open after its first byte and has to
    // be recounted as its later bytes arrive.
    LBString byteByByte;
    for (char byte : whole) {
        // The length is needed here because a single char has no NUL after it.
        byteByByte.append(&byte, 1);
    }
    EXPECT_EQ(byteByByte.getLength(), expected);
    EXPECT_EQ(std::string(byteByByte.getChar()), whole);
}

// The count may fall as text is added. F0 9F counts as two stray bytes and 98 makes them three,
// but the final 80 completes the four-byte sequence, so x plus one character gives 2.
TEST(LBStringAppend, LaterBytesCompleteAnEarlierSequence)
{
    LBString text("x\xF0\x9F");
    EXPECT_EQ(text.getLength(), 3);
    text.append("\x98");
    EXPECT_EQ(text.getLength(), 4);
    text.append("\x80");
    EXPECT_EQ(text.getLength(), 2);
    text.append("\x80");  // a complete sequence takes no more
    EXPECT_EQ(text.getLength(), 3);
}

// The argument points into the very text that append may have to move in order to grow, so the old
// characters must stay readable until they have been copied.
TEST(LBStringAppend, OwnTextAndLBStringArgument)
{
    LBString text("\xCE\xA9"
                  "ab");
    text.append(text.getChar());
    EXPECT_STREQ(text.getChar(), "\xCE\xA9"
                                 "ab\xCE\xA9"
                                 "ab");
    EXPECT_EQ(text.getLength(), 6);
    // Goes through the overload that takes an LBString, with the string as its own argument. The
    // text doubles from 6 to 12 characters and from 8 to 16 bytes; reading the source's length
    // again after growing would break this.
    text.append(text);
    EXPECT_EQ(text.getLength(), 12);
    EXPECT_EQ(text.getByteLength(), 16u);
}

// Shared by the substring and left suites. For substring both indexes are inclusive, so first 1
// and last 2 take two characters.
struct SliceCase {
    const char* label;
    const char* text;
    int first;  // for left: unused
    int last;   // for left: the count
    const char* expected;
};

// "Ω" and "±" are two bytes each; expected texts prove that indexes count characters.
const char* const kMixed = "\xCE\xA9"
                           "1\xC2\xB1"
                           "2k";  // Ω 1 ± 2 k

// Adds the two numbers to the label, so that a failure message shows the range asked for.
void PrintTo(const SliceCase& c, std::ostream* out) { *out << c.label << " (" << c.first << ", " << c.last << ")"; }

class Substring : public ::testing::TestWithParam<SliceCase> {};

TEST_P(Substring, TakesCharactersFirstToLastIntoAnotherString)
{
    const SliceCase& c = GetParam();
    const LBString source(c.text);
    // Starts with other text to show that the result replaces what the target held and is not
    // added to it.
    LBString out("previous content");
    // substring writes into the string it is given and returns that same pointer, so the result
    // can be used directly in an expression.
    EXPECT_EQ(source.substring(c.first, c.last, &out), &out);
    EXPECT_STREQ(out.getChar(), c.expected);
    // The text may be right while the stored count is stale, so the count is compared with that of
    // a string built afresh.
    EXPECT_EQ(out.getLength(), LBString(c.expected).getLength());
    EXPECT_STREQ(source.getChar(), c.text);
}

// Source and target are the same object here, so the range has to be worked out and its characters
// kept before the old text is overwritten.
TEST_P(Substring, WorksInPlace)
{
    const SliceCase& c = GetParam();
    LBString text(c.text);
    EXPECT_EQ(text.substring(c.first, c.last, &text), &text);
    EXPECT_STREQ(text.getChar(), c.expected);
    EXPECT_EQ(text.getLength(), LBString(c.expected).getLength());
}

// Out-of-range indexes are clamped: -3 to 1 acts as 0 to 1 and 3 to 40 stops at the last
// character. A first index past the end, or a last one before the first, gives an empty text. A
// last index of -1 or -2 therefore means nothing is taken; it does not count back from the end.
// Stray bytes take one index each, so 1 to 3 of a, FF, E2, 82, b gives FF E2 82.
INSTANTIATE_TEST_SUITE_P(ByCharacter, Substring,
                         ::testing::Values(SliceCase{"wholeMixed", kMixed, 0, 4, kMixed},
                                           SliceCase{"middleMixed", kMixed, 1, 2, "1\xC2\xB1"},
                                           SliceCase{"lastMixed", kMixed, 4, 4, "k"},
                                           SliceCase{"firstOnlyMixed", kMixed, 0, 0, "\xCE\xA9"},
                                           SliceCase{"lastBeyondEnd", kMixed, 3, 40, "2k"},
                                           SliceCase{"firstNegative", kMixed, -3, 1,
                                                     "\xCE\xA9"
                                                     "1"},
                                           SliceCase{"firstBeyondEnd", kMixed, 5, 9, ""},
                                           SliceCase{"endIndexMinusOne", "/dir", 0, -1, ""},
                                           SliceCase{"endIndexMinusTwo", "file.ptf", 0, -2, ""},
                                           SliceCase{"lastBeforeFirst", "abcdef", 4, 2, ""},
                                           SliceCase{"asciiDirectory", "out/dir/file.ptf", 0, 6, "out/dir"},
                                           SliceCase{"invalidBytesOneEach",
                                                     "a\xFF\xE2\x82"
                                                     "b",
                                                     1, 3, "\xFF\xE2\x82"},
                                           SliceCase{"emptySource", "", 0, 0, ""}),
                         [](const ::testing::TestParamInfo<SliceCase>& info) { return std::string(info.param.label); });

class Left : public ::testing::TestWithParam<SliceCase> {};

// left takes a count where substring takes an inclusive last index, so left(2) covers the same
// characters as substring from 0 to 1. It is tried with a separate target and in place.
TEST_P(Left, TakesTheFirstCharactersIntoAnotherStringOrInPlace)
{
    const SliceCase& c = GetParam();
    const LBString source(c.text);
    LBString out("previous content");
    EXPECT_EQ(source.left(c.last, &out), &out);
    EXPECT_STREQ(out.getChar(), c.expected);
    EXPECT_EQ(out.getLength(), LBString(c.expected).getLength());

    LBString inPlace(c.text);
    inPlace.left(c.last, &inPlace);
    EXPECT_STREQ(inPlace.getChar(), c.expected);
    EXPECT_EQ(inPlace.getLength(), out.getLength());
}

// A count beyond the length gives the whole text, and zero or a negative count gives an empty one.
INSTANTIATE_TEST_SUITE_P(ByCharacter, Left,
                         ::testing::Values(SliceCase{"twoMixed", kMixed, 0, 2,
                                                     "\xCE\xA9"
                                                     "1"},
                                           SliceCase{"threeMixed", kMixed, 0, 3,
                                                     "\xCE\xA9"
                                                     "1\xC2\xB1"},
                                           SliceCase{"allAndMore", kMixed, 0, 99, kMixed},
                                           SliceCase{"zero", kMixed, 0, 0, ""}, SliceCase{"negative", "abc", 0, -1, ""},
                                           SliceCase{"ascii", "abcdef", 0, 4, "abcd"}),
                         [](const ::testing::TestParamInfo<SliceCase>& info) { return std::string(info.param.label); });

// One search: expected is the character index where the last match starts, or -1 when there is
// none.
struct FindCase {
    const char* label;
    const char* text;
    const char* needle;
    bool ignoreCase;
    int expected;
};

void PrintTo(const FindCase& c, std::ostream* out) { *out << c.label; }

class ReverseFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(ReverseFind, GivesTheCharacterIndexOfTheLastOccurrence)
{
    const FindCase& c = GetParam();
    EXPECT_EQ(LBString(c.text).reverseFind(c.needle, c.ignoreCase), c.expected);
}

// Indexes count characters: in "Ω/±/x" the last slash is at byte 6 but at character 3. A match
// must also begin and end between characters, so E2 82 is not found inside a complete €, yet it is
// found at 1 in "x", E2, 82, "a", where the two bytes are characters of their own. Ignoring case
// folds ASCII letters only, so ä does not match Ä.
INSTANTIATE_TEST_SUITE_P(Cases, ReverseFind,
                         ::testing::Values(FindCase{"lastSlash", "out/dir/file.ptf", "/", false, 7},
                                           FindCase{"afterMultiByte", "\xCE\xA9/\xC2\xB1/x", "/", false, 3},
                                           FindCase{"multiByteNeedle",
                                                    "a\xCE\xA9"
                                                    "b\xCE\xA9"
                                                    "c",
                                                    "\xCE\xA9", false, 3},
                                           FindCase{"atStart", "/abc", "/", false, 0},
                                           FindCase{"longerNeedle", "a.ptf.ptf", ".ptf", false, 5},
                                           FindCase{"none", "file.ptf", "/", false, -1},
                                           FindCase{"emptyText", "", "/", false, -1},
                                           FindCase{"needleLongerThanText", "ab", "abc", false, -1},
                                           FindCase{"caseCounts", "ABCxyz", "bc", false, -1},
                                           FindCase{"ignoreCase", "abcABCx", "BC", true, 4},
                                           FindCase{"ignoreCaseNonAscii",
                                                    "ab\xCE\xA9"
                                                    "Cx",
                                                    "bc", true, -1},
                                           FindCase{"ignoreCaseAfterMultiByte",
                                                    "\xCE\xA9"
                                                    "ABC",
                                                    "bc", true, 2},
                                           FindCase{"nonAsciiNotFolded", "\xC3\x84", "\xC3\xA4", true, -1},
                                           FindCase{"startsInsideACharacter", "x\xE2\x82\xAC", "\x82\xAC", false, -1},
                                           FindCase{"endsInsideACharacter", "x\xE2\x82\xAC", "\xE2\x82", false, -1},
                                           FindCase{"truncatedSequenceIsWhole",
                                                    "x\xE2\x82"
                                                    "a",
                                                    "\xE2\x82", false, 1},
                                           FindCase{"invalidBytesCountOne", "\xFF\xFF/", "/", false, 2}),
                         [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.label); });

// The flag set to true lets a text of nothing but white space pass as empty; set to false, a
// single blank already makes it non-empty.
TEST(LBStringIsEmpty, FlagDecidesWhetherWhiteSpaceCounts)
{
    struct Case {
        std::string text;
        bool emptyStrict;
        bool emptyWithBlanks;
    };
    // White space means the six ASCII characters; the no-break space C2 A0 counts as content. The
    // text of a NUL followed by x is empty under both settings, because a text ends at its first
    // NUL.
    const std::vector<Case> cases = {
        {"", true, true},      {" ", false, true},         {" \t\r\n\v\f", false, true},
        {" x ", false, false}, {"\xC2\xA0", false, false}, {std::string("\0x", 2), true, true},
        {"0", false, false},
    };
    for (const Case& c : cases) {
        // Passing the size hands the byte behind the NUL to the constructor too; c_str alone would
        // hide it.
        const LBString text(c.text.data(), c.text.size());
        EXPECT_EQ(text.isEmpty(false), c.emptyStrict) << '"' << c.text << '"';
        EXPECT_EQ(text.isEmpty(true), c.emptyWithBlanks) << '"' << c.text << '"';
    }
}

// The quote character must be both first and last, and only that outer pair goes: ''10k'' keeps
// one quote on each side.
TEST(LBStringStripQuotes, RemovesOneEnclosingPair)
{
    struct Case {
        const char* text;
        char quote;
        const char* expected;
    };
    // A single quote on its own stays, since one character cannot be opening and closing quote at
    // once. Blanks outside the quotes also keep them in place.
    const std::vector<Case> cases = {
        {"'10k'", '\'', "10k"},
        {"''", '\'', ""},
        {"'", '\'', "'"},
        {"'10k", '\'', "'10k"},
        {"10k'", '\'', "10k'"},
        {"''10k''", '\'', "'10k'"},
        {"\"10k\"", '\'', "\"10k\""},
        {"\"10k\"", '"', "10k"},
        {"'\xCE\xA9'", '\'', "\xCE\xA9"},
        {"", '\'', ""},
        {" '10k' ", '\'', " '10k' "},
    };
    for (const Case& c : cases) {
        LBString text(c.text);
        text.stripQuotes(c.quote);
        EXPECT_STREQ(text.getChar(), c.expected) << c.text;
        EXPECT_EQ(text.getLength(), LBString(c.expected).getLength()) << c.text;
    }
}

// Bytes of 0x80 and above pass through untouched, so ä and Ä keep their case and the stray FF
// survives. The mapping never alters the number of bytes, hence the count of 8 both times.
TEST(LBStringCase, MapsAsciiLettersOnly)
{
    const char* const mixed = "aZ\xC3\xA4\xC3\x84"
                              "1_\xFF"
                              "q";  // a Z ä Ä 1 _ 0xFF q
    LBString upper(mixed);
    upper.upperCase();
    EXPECT_STREQ(upper.getChar(), "AZ\xC3\xA4\xC3\x84"
                                  "1_\xFF"
                                  "Q");
    EXPECT_EQ(upper.getLength(), 8);
    LBString lower(mixed);
    lower.lowerCase();
    EXPECT_STREQ(lower.getChar(), "az\xC3\xA4\xC3\x84"
                                  "1_\xFF"
                                  "q");
    EXPECT_EQ(lower.getLength(), 8);
}

// Runs each pair through the overload for characters and the one for an LBString pointer, which
// must agree, also on null.
TEST(LBStringCompareNoCase, IgnoresAsciiCaseOnly)
{
    struct Case {
        const char* text;
        const char* other;  // may be null
        bool trimBlanks;
        int sign;
    };
    // Null compares like an empty text. Letters are folded and then compared as unsigned bytes: C3
    // is 195 and sorts after "a" at 97, whereas as a signed char it would be negative and sort
    // before it. Trimming touches the ends of both texts but not the inside, so "lo gic" still
    // differs from "logic" at its blank, which sorts below "g".
    const std::vector<Case> cases = {
        {"Logic", "LOGIC", false, 0},
        {"logic", "logic", false, 0},
        {"", nullptr, false, 0},
        {"a", nullptr, false, 1},
        {"a", "b", false, -1},
        {"B", "a", false, 1},
        {"ab", "abc", false, -1},
        {"abc", "AB", false, 1},
        {"\xC3\xA4", "\xC3\x84", false, 1},  // ä and Ä differ: bytes >= 0x80 are not folded
        {"\xC3\xA4"
         "X",
         "\xC3\xA4"
         "x",
         false, 0},
        {"\xC3", "a", false, 1},  // compared as unsigned bytes
        {" logic\t", "LOGIC", true, 0},
        {"logic", "\t LOGIC  ", true, 0},
        {" logic", "logic", false, -1},
        {"logic\n", "logic", true, 1},  // only blanks and tabs are trimmed
        {"lo gic", "logic", true, -1},
        {"  ", "", true, 0},
    };
    for (const Case& c : cases) {
        const LBString text(c.text);
        const int viaChars = text.compareNoCase(c.other, c.trimBlanks);
        const LBString other(c.other);
        // Passes a real null pointer for a null row; the string built above from null would only
        // test the comparison with an empty text.
        const int viaString = text.compareNoCase(c.other != nullptr ? &other : nullptr, c.trimBlanks);
        // Only the sign is compared, so the size of the returned number is left open.
        const auto sign = [](int value) { return (value > 0) - (value < 0); };
        EXPECT_EQ(sign(viaChars), c.sign) << '"' << c.text << "\" vs \"" << (c.other ? c.other : "(null)") << '"';
        EXPECT_EQ(sign(viaString), c.sign) << '"' << c.text << "\" vs \"" << (c.other ? c.other : "(null)") << '"';
    }
}

// The arguments point into the text being replaced, so the result has to be complete before the
// old characters are overwritten or freed.
TEST(LBStringFormat, MayUseItsOwnCharacters)
{
    LBString text("R1");
    EXPECT_TRUE(text.format("%s(~%s)", text.getChar(), text.getChar()));
    EXPECT_STREQ(text.getChar(), "R1(~R1)");
    EXPECT_EQ(text.getLength(), 7);
}

// Two lines of 300 characters, the bar and the newline give 602, well past a buffer of 256 bytes,
// so the longer path must keep the old text alive as well.
TEST(LBStringFormat, MayUseItsOwnCharactersWhenTheResultIsLong)
{
    const std::string line(300, 'x');
    LBString text(line.c_str());
    EXPECT_TRUE(text.format("%s|%s\n", text.getChar(), text.getChar()));
    EXPECT_EQ(std::string(text.getChar()), line + "|" + line + "\n");
    EXPECT_EQ(text.getLength(), 602);
}

// Results of 255 bytes and fewer are made in a buffer of 256 bytes with their NUL; longer ones need
// one of their own. Either way the result is whole and counted, also when it is made of the
// string's own text.
TEST(LBStringFormat, ResultsAroundTheSizeOfItsBufferAreWhole)
{
    // 255 bytes plus the NUL fill 256 exactly and 256 bytes are the first that do not fit, so the
    // sizes cover two on either side of that step.
    for (const std::size_t size : {254u, 255u, 256u, 257u}) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        // size bytes, one character fewer: the last but one is two bytes wide.
        const std::string expected = std::string(size - 3, 'x') + "\xCE\xA9" + "y";

        LBString fromOther("old");
        EXPECT_TRUE(fromOther.format("%s", expected.c_str()));
        EXPECT_EQ(std::string(fromOther.getChar()), expected);
        EXPECT_EQ(fromOther.getByteLength(), size);
        EXPECT_EQ(fromOther.getLength(), static_cast<int>(size - 1));

        // Begins with size - 3 characters of its own and gains three bytes, Ω and y, which brings
        // it to exactly the size under test.
        LBString fromItself(std::string(size - 3, 'x').c_str());
        EXPECT_TRUE(fromItself.format("%s%s", fromItself.getChar(), "\xCE\xA9y"));
        EXPECT_EQ(std::string(fromItself.getChar()), expected);
        EXPECT_EQ(fromItself.getLength(), static_cast<int>(size - 1));

        LBString padded;
        // The star takes the field width from the arguments, so a short pattern and a one-digit
        // number give a result of any size: size - 1 blanks and then the 7.
        EXPECT_TRUE(padded.format("%*d", static_cast<int>(size), 7));
        EXPECT_EQ(std::string(padded.getChar()), std::string(size - 1, ' ') + "7");
        EXPECT_EQ(padded.getLength(), static_cast<int>(size));
    }
}

// Percent signs that come in through an argument are copied as they are. Running the result
// through the formatter a second time would read the %s, %d and %n inside it as directives.
TEST(LBStringFormat, InsertedTextIsNotReadAsPattern)
{
    LBString text("old");
    EXPECT_TRUE(text.format("%s = %d", "5%s%d%n", 7));
    EXPECT_STREQ(text.getChar(), "5%s%d%n = 7");
    // The string's own text is again passed as an argument, not as the pattern, and the doubled
    // sign in the pattern adds a single percent sign.
    text.format("%s%%", text.getChar());
    EXPECT_STREQ(text.getChar(), "5%s%d%n = 7%");
}

// The count follows the formatted result: 10kΩ has 4 characters, the tab 1 and ±5% 3, together 8.
// The second call replaces the text, and the count drops to 3.
TEST(LBStringFormat, CountsTheResultsCharacters)
{
    LBString text;
    text.format("%s\t%s", "10k\xCE\xA9",
                "\xC2\xB1"
                "5%");
    EXPECT_EQ(text.getLength(), 8);
    text.format("%d", -42);
    EXPECT_STREQ(text.getChar(), "-42");
    EXPECT_EQ(text.getLength(), 3);
}

TEST(LBStringCopy, CopiesAreIndependentAndMovesLeaveTheSourceEmpty)
{
    LBString original("10k\xCE\xA9");
    LBString copy(original);
    LBString assigned;
    assigned = original;
    // Changes the original after both copies were made; a copy that shared its storage would show
    // the x.
    original.append("x");
    EXPECT_STREQ(copy.getChar(), "10k\xCE\xA9");
    EXPECT_STREQ(assigned.getChar(), "10k\xCE\xA9");
    EXPECT_EQ(copy.getLength(), 4);

    LBString moved(std::move(copy));
    EXPECT_EQ(moved.getLength(), 4);
    // An empty source is a promise of LBString itself. The standard library's own string type only
    // leaves a moved-from object valid, with unspecified content.
    EXPECT_TRUE(copy.isEmpty(false));  // NOLINT(bugprone-use-after-move): moves leave the source empty
    EXPECT_EQ(copy.getLength(), 0);
    assigned = std::move(moved);
    EXPECT_STREQ(assigned.getChar(), "10k\xCE\xA9");
    EXPECT_EQ(moved.getLength(), 0);  // NOLINT(bugprone-use-after-move)
    EXPECT_STREQ(moved.getChar(), "");

    LBString fromNull(nullptr);
    EXPECT_STREQ(fromNull.getChar(), "");
    // The cast makes the argument a const char pointer, so this is the assignment from characters
    // with a null, which leaves an empty text.
    assigned = static_cast<const char*>(nullptr);
    EXPECT_EQ(assigned.getLength(), 0);
}

// clone gives back a new object through the base class pointer, and the caller has to delete it.
// isEqual respects case, unlike compareNoCase, and is false for null.
TEST(LBStringObject, CloneAndEqualityCompareText)
{
    const LBString text("Pin");
    LBObject* clone = text.clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &text);
    EXPECT_TRUE(text.isEqual(clone));
    EXPECT_FALSE(text.isEqual(nullptr));
    const LBString other("pin");
    EXPECT_FALSE(text.isEqual(&other));
    EXPECT_TRUE(clone->isKindOf("LBString"));
    EXPECT_TRUE(clone->isKindOf("LBObject"));
    delete clone;
}

// Short text lives in the string itself and longer text on the heap: copies, moves and changes must
// keep every string independent on either side of that line and across it.
TEST(LBStringCopy, CopiesStayIndependentOnBothSidesOfTheSmallStorage)
{
    // Ω adds two bytes and one character to each length, so the texts take 2, 3, 20, 21, 22, 42
    // and 302 bytes while the expected count is length + 1.
    for (std::size_t length : {0u, 1u, 18u, 19u, 20u, 40u, 300u}) {
        const std::string text = std::string(length, 'k') + "\xCE\xA9";
        LBString original(text.c_str());
        LBString copy(original);
        // Holds a long text beforehand, so that the assignment also has to replace heap storage,
        // at times with a text short enough to live in the string.
        LBString assigned("something else entirely, and longer than the small storage");
        assigned = original;
        original.append("+tail that moves the text to the heap");
        original.stripQuotes('k');
        EXPECT_EQ(std::string(copy.getChar()), text) << length;
        EXPECT_EQ(std::string(assigned.getChar()), text) << length;
        EXPECT_EQ(copy.getLength(), static_cast<int>(length) + 1) << length;

        LBString moved(std::move(copy));
        EXPECT_EQ(std::string(moved.getChar()), text) << length;
        EXPECT_EQ(copy.getByteLength(), 0u);  // NOLINT(bugprone-use-after-move): moves leave the source empty
        // A moved-from string must be fully usable again, so its storage and its count both have
        // to be reset by the move.
        copy.append("reused after the move");
        EXPECT_STREQ(copy.getChar(), "reused after the move");
        LBString target("short");
        target = std::move(moved);
        EXPECT_EQ(std::string(target.getChar()), text) << length;
        EXPECT_EQ(target.getLength(), static_cast<int>(length) + 1) << length;
        // Writing to the moved-from string would show up in target if the move had left both
        // pointing at the same storage.
        moved = "x";  // NOLINT(bugprone-use-after-move)
        EXPECT_STREQ(moved.getChar(), "x");
        EXPECT_EQ(std::string(target.getChar()), text) << length;
    }
}

// A text taken from characters is counted when its count is first needed: every operation must
// give the same text and count on a string counted before as on one not counted yet.
TEST(LBStringCount, ACountTakenLateMatchesOneKeptAllAlong)
{
    // The order matters, as each step works on what the one before left. From the first step on,
    // format yields "±5|" with an open E2 82, which counts 5, and the next append closes it into
    // €, bringing the count to 4.
    const std::vector<std::function<void(LBString&)>> steps = {
        [](LBString& s) { s.append("\xCE\xA9z"); },
        [](LBString& s) { s.append("\x82\xAC"); },  // completes nothing: the text ends with ASCII
        [](LBString& s) { s.stripQuotes('\''); },
        [](LBString& s) { s.left(3, &s); },
        [](LBString& s) { s.substring(1, 2, &s); },
        [](LBString& s) { s.format("%s|%s", s.getChar(), "\xE2\x82"); },
        [](LBString& s) { s.append("\xAC"); },  // completes the euro sign that format left open
        [](LBString& s) { s.upperCase(); },
    };
    // Starts the chain at each step in turn, so that each operation gets to be the first one
    // applied to a string whose count nobody has asked for.
    for (std::size_t first = 0; first < steps.size(); ++first) {
        LBString counted("'\xC2\xB1"
                         "5%\xE9\x9B\xBB'");
        LBString late("'\xC2\xB1"
                      "5%\xE9\x9B\xBB'");
        EXPECT_EQ(counted.getLength(), 6);
        for (std::size_t i = first; i < steps.size(); ++i) {
            steps[i](counted);
            // Called for its effect, not its result: it has the count taken after each step, while
            // late is read through getChar alone until the loop ends.
            counted.getLength();
            steps[i](late);
            EXPECT_STREQ(late.getChar(), counted.getChar()) << first << "," << i;
        }
        // Copied before the test asks late for its count, so the copy must reach the right number
        // whether or not the source had one to pass on.
        const LBString copyOfLate(late);
        EXPECT_EQ(late.getLength(), counted.getLength()) << first;
        EXPECT_EQ(copyOfLate.getLength(), counted.getLength()) << first;
        EXPECT_EQ(late.getLength(), LBString(counted.getChar()).getLength()) << first;
    }
}

// A string that is only read may be read on several threads at once, its first count included.
TEST(LBStringCount, ThreadsReadingOneStringCountAlike)
{
    // Each tenth character is Ω, which makes 110000 bytes for 100000 characters. The length gives
    // the threads time to overlap during the first count.
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += i % 10 == 0 ? "\xCE\xA9" : "a";
    }
    // The test does not ask for the length before the threads start, so the first count falls to
    // them.
    const LBString shared(text.c_str());
    int counts[4] = {};
    std::vector<std::thread> readers;
    // Each thread writes to an int of its own, so the shared string is the one object they have in
    // common.
    for (int& count : counts) {
        readers.emplace_back([&shared, &count] { count = shared.getLength(); });
    }
    // The counts may be read only after every join; before that a thread might still be writing
    // its own.
    for (std::thread& reader : readers) {
        reader.join();
    }
    for (int count : counts) {
        EXPECT_EQ(count, 100000);
    }
}

}  // namespace

// Every operation that takes a byte length stops at a NUL byte, so that lengths and indexes always
// agree with the C string that getChar gives.
TEST(LBStringNul, TextEndsAtTheFirstNulByte)
{
    // Built with an explicit size because a std::string made from the bare literal would already
    // stop at the NUL. The six bytes are 1, 0, k, NUL and the two of Ω.
    const std::string withNul("10k\0\xCE\xA9", 6);
    LBString constructed(withNul.data(), withNul.size());
    EXPECT_STREQ(constructed.getChar(), "10k");
    EXPECT_EQ(constructed.getLength(), 3);
    EXPECT_EQ(constructed.getByteLength(), 3u);

    LBString appended("a");
    // Only the three bytes before the NUL are added; counting Ω too would put getLength at odds
    // with the text that getChar shows.
    appended.append(withNul.data(), withNul.size());
    EXPECT_STREQ(appended.getChar(), "a10k");
    EXPECT_EQ(appended.getLength(), 4);

    LBString formatted;
    // %c with 0 writes a NUL between x and y, so the formatter produces three bytes of which the
    // string keeps one.
    formatted.format("x%cy", 0);
    EXPECT_STREQ(formatted.getChar(), "x");
    EXPECT_EQ(formatted.getLength(), 1);
}
