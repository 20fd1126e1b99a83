// The layout rules of a logical-part block, as lengths and texts. The figures are those of the
// block that the logical-part tests lay out for RES_0402 (see SamplePartsAreTheBlocksOfTheirFiles),
// counted by hand on its lines.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "PtfLayout.h"

namespace {

using PtfLayout::Padding;

TEST(PtfLayout, MeasuresAreThoseOfTheSampleBlock)
{
    // TOL is optional with the default 5%: "TOL(OPT = 5%" is 12 long, its column 15 wide; so is
    // "5%(~pull-up)", the last key cell with its comment, and "1%(~)" of a row without one is 5.
    EXPECT_EQ(PtfLayout::keyNameMeasure(3, true, 2), 12);
    EXPECT_EQ(PtfLayout::keyNameMeasure(5, false, 2), 5);
    EXPECT_EQ(PtfLayout::lastKeyMeasure(2, 7), 12);
    EXPECT_EQ(PtfLayout::lastKeyMeasure(2, 0), 5);
    EXPECT_EQ(PtfLayout::columnWidth(12), 15);
    EXPECT_EQ(PtfLayout::columnWidth(0LL), 3LL);
    // VALUE widens its column to 8; 10K, measured 3 later, does not narrow it.
    EXPECT_EQ(PtfLayout::widerWidth(0, 5), 8);
    EXPECT_EQ(PtfLayout::widerWidth(8, 3), 8);
    EXPECT_EQ(PtfLayout::widerWidth(8, 6), 9);
    // "RES_0402-22K,5%": the part name, then each key cell with the character that joins it.
    EXPECT_EQ(PtfLayout::rowNameLength(PtfLayout::rowNameLength(8, 3), 2), 15);
}

TEST(PtfLayout, EntriesArePaddedAsTheSampleBlockShows)
{
    struct Case {
        const char* entry;
        Padding padding;
        int width;
        int length;
        int blanks;
    };
    const std::vector<Case> cases = {
        // The header's 'PART_NUMBER' counts its bare name: 14 - 11 + 1.
        {"header injected entry", Padding::PastWidth, 14, 11, 4},
        // The header's 'TOL'(OPT='5%') is 14 long in a column of 15.
        {"header key entry", Padding::PastWidth, 15, 14, 2},
        // '1%' without comment, the last key entry of its row: 15 - 4 + 1.
        {"closing pad", Padding::PastWidth, 15, 4, 12},
        {"closing pad of an entry as long as the width", Padding::PastWidth, 15, 15, 1},
        {"closing pad of an entry past the width", Padding::PastWidth, 15, 16, 0},
        // R-0001' (the text and its closing separation character) in a column of 14.
        {"part row entry", Padding::ToWidth, 14, 7, 7},
        {"part row entry as long as the width", Padding::ToWidth, 14, 14, 0},
        {"part row entry past the width", Padding::ToWidth, 14, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(PtfLayout::blanksAfter(c.padding, c.width, c.length), c.blanks);
        EXPECT_EQ(PtfLayout::blanksAfter(c.padding, c.width, c.length) + c.length,
                  c.blanks > 0 ? PtfLayout::paddedLength(c.padding, c.width) : c.length);
    }
    // '10K' and its comment " (~pull-up)": the last key entry counts both separation characters.
    EXPECT_EQ(PtfLayout::lastKeyEntryLength(3, 1), 5);
    EXPECT_EQ(PtfLayout::withComment(PtfLayout::lastKeyEntryLength(2, 1), 7), 15);
    EXPECT_EQ(PtfLayout::rowEntryLength(6, 1), 7);
}

// Whatever the width and the entry, the blanks after it tell the width back: exactly where there
// are blanks, and as a bound that the width just reaches where there are none.
TEST(PtfLayout, BlanksTellTheWidthBack)
{
    for (const Padding padding : {Padding::PastWidth, Padding::ToWidth}) {
        for (long long width = 0; width <= 24; ++width) {
            for (long long length = 0; length <= 30; ++length) {
                SCOPED_TRACE(std::to_string(width) + " wide, " + std::to_string(length) + " long, padded " +
                             (padding == Padding::PastWidth ? "past" : "to") + " the width");
                const long long blanks = PtfLayout::blanksAfter(padding, width, length);
                if (blanks > 0) {
                    EXPECT_EQ(PtfLayout::widthPinnedBy(padding, length, blanks), width);
                } else {
                    const long long widest = PtfLayout::widestWithoutBlanks(padding, length);
                    EXPECT_LE(width, widest);
                    EXPECT_EQ(PtfLayout::blanksAfter(padding, widest, length), 0);
                    EXPECT_GT(PtfLayout::blanksAfter(padding, widest + 1, length), 0);
                }
            }
        }
    }
}

// Each text, the cell that shows it at the shortest, and the longer ones that show it too.
TEST(PtfLayout, CellsShowTheirTextsStripped)
{
    struct Case {
        std::string_view text;
        std::vector<std::string> cells;  // the shortest first, up to the longest
    };
    const std::vector<Case> cases = {
        {"10K", {"10K", "\"10K\"", "'\"10K\"'"}},
        {"", {"", "\"\"", "'\"\"'"}},
        {"'x'", {"\"'x'\"", "'\"'x'\"'"}},
        {"\"x\"", {"\"\"x\"\"", "'\"\"x\"\"'"}},
        {"'x\"", {"'x\"", "\"'x\"\"", "'\"'x\"\"'"}},
        {"'", {"'", "\"'\"", "'\"'\"'"}},
        {"''", {"\"''\"", "'\"''\"'"}},
        {"\"'x'\"", {"\"\"'x'\"\"", "'\"\"'x'\"\"'"}},
        {"é", {"é", "\"é\"", "'\"é\"'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(PtfLayout::shortestCell(c.text), c.cells.front());
        std::vector<std::string> cells = {PtfLayout::shortestCell(c.text)};
        while (const std::optional<std::string> longer = PtfLayout::longerCell(cells.back())) {
            cells.push_back(*longer);
        }
        EXPECT_EQ(cells, c.cells);
        for (const std::string& cell : cells) {
            EXPECT_EQ(PtfLayout::shownText(cell), c.text) << cell;
        }
    }
    // One pair of "'" goes first, then one pair of '"': never two pairs of one quote.
    EXPECT_EQ(PtfLayout::shownText("''x''"), "'x'");
    EXPECT_EQ(PtfLayout::shownText("\"'x'\""), "'x'");
    EXPECT_EQ(PtfLayout::shownText("'\"x\"'"), "x");
}

TEST(PtfLayout, TheGeneratedRowNameAndTheCommentThatRepeatsIt)
{
    const std::vector<std::string_view> keys = {"22K", "5%"};
    std::string name;
    PtfLayout::appendRowName(name, std::string_view("RES_0402"), keys.size(), [&](std::size_t k) { return keys[k]; });
    EXPECT_EQ(name, "RES_0402-22K,5%");

    name.clear();
    PtfLayout::appendRowName(name, "DRV", 1, [](std::size_t) { return ""; });
    EXPECT_EQ(name, "DRV-");

    struct Case {
        std::string_view comment;
        bool repeats;
    };
    const std::vector<Case> cases = {
        {"RES_0402-22K,5%", true}, {"res_0402-22k,5%", true},  {"RES_0402-22K,5% ", false},
        {"RES_0402-22K", false},   {"RES_0402-22K;5%", false}, {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PtfLayout::repeatsRowName(c.comment, "RES_0402-22K,5%"), c.repeats) << c.comment;
    }
    // Only ASCII letters are compared without regard to case, as the base library compares them.
    EXPECT_FALSE(PtfLayout::repeatsRowName("P-É", "P-é"));
    EXPECT_TRUE(PtfLayout::repeatsRowName("", ""));
}

}  // namespace
