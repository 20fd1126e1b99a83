#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "LineAlignment.h"

using scrivix::match::LineAlignment;

namespace {

// The steps as text: "=" a line of each kept, "-" a line only in the first, "+" one only in the second.
std::string textOf(const std::vector<LineAlignment::Step>& steps)
{
    std::string text;
    for (const LineAlignment::Step step : steps) {
        text += step == LineAlignment::Step::Same ? '=' : step == LineAlignment::Step::FirstOnly ? '-' : '+';
    }
    return text;
}

std::string stepsOf(const std::vector<std::string_view>& first, const std::vector<std::string_view>& second,
                    long long mostEdits)
{
    return textOf(LineAlignment::of(first, second, mostEdits));
}

// Whether the steps take every line of both in order, and the kept ones are equal.
bool accountsForEveryLine(const std::vector<std::string_view>& first, const std::vector<std::string_view>& second,
                          const std::string& steps)
{
    std::size_t inFirst = 0;
    std::size_t inSecond = 0;
    for (const char step : steps) {
        if (step == '=') {
            if (inFirst >= first.size() || inSecond >= second.size() || first[inFirst] != second[inSecond]) {
                return false;
            }
        }
        inFirst += step != '+' ? 1 : 0;
        inSecond += step != '-' ? 1 : 0;
    }
    return inFirst == first.size() && inSecond == second.size();
}

// Two sequences, the limit of edits, and the steps expected.
struct Case {
    const char* what;
    std::vector<std::string_view> first;
    std::vector<std::string_view> second;
    long long mostEdits;
    std::string steps;
};

}  // namespace

TEST(LineAlignment, TakesTheFewestEditsAndNoneBeyondTheLimit)
{
    const Case cases[] = {
        {"both empty", {}, {}, 10, ""},
        {"the same lines", {"a", "b"}, {"a", "b"}, 10, "=="},
        {"a line put in", {"a", "c"}, {"a", "b", "c"}, 10, "=+="},
        {"a line taken out", {"a", "b", "c"}, {"a", "c"}, 10, "=-="},
        {"a line changed", {"a", "b", "c"}, {"a", "x", "c"}, 10, "=-+="},
        {"only the second holds lines", {}, {"a", "b"}, 10, "++"},
        {"only the first holds lines", {"a", "b"}, {}, 10, "--"},
        {"a line moved to the end", {"a", "b", "c"}, {"b", "c", "a"}, 10, "-==+"},
        {"as many edits as the limit", {"a", "b"}, {"x", "y"}, 4, "--++"},
        {"one edit more than the limit", {"a", "b"}, {"x", "y"}, 3, ""},
        {"a limit of none", {"a"}, {"b"}, 0, ""},
    };
    for (const Case& c : cases) {
        const std::string steps = stepsOf(c.first, c.second, c.mostEdits);
        EXPECT_EQ(steps, c.steps) << c.what;
        if (!steps.empty()) {
            EXPECT_TRUE(accountsForEveryLine(c.first, c.second, steps)) << c.what;
        }
    }
}

// Lines that repeat offer many alignments; the one given is among the shortest.
TEST(LineAlignment, RepeatedLinesAlignWithTheFewestEdits)
{
    const std::vector<std::string_view> first = {"a", "b", "a", "b", "a", "c"};
    const std::vector<std::string_view> second = {"b", "a", "b", "a", "c", "c"};
    const std::string steps = stepsOf(first, second, 100);
    EXPECT_TRUE(accountsForEveryLine(first, second, steps)) << steps;
    std::size_t edits = 0;
    for (const char step : steps) {
        edits += step != '=' ? 1 : 0;
    }
    // One "a" taken from the front, one "c" put at the end.
    EXPECT_EQ(edits, 2U) << steps;
}

namespace {

std::string anchoredSteps(const std::vector<std::string_view>& first, const std::vector<std::string_view>& second,
                          long long mostEdits)
{
    return textOf(LineAlignment::anchored(first, second, mostEdits));
}

}  // namespace

// Sequences of any length are aligned: between the lines that each holds once, the fewest edits
// where they stay within the limit, else the lines paired in turn up to the next such line.
TEST(LineAlignment, AnchoredAlignmentTakesEveryLineAndShiftsOnlyUpToTheNextAnchor)
{
    const Case cases[] = {
        {"both empty", {}, {}, 0, ""},
        {"the same lines", {"a", "b"}, {"a", "b"}, 0, "=="},
        {"a line put in, within the limit", {"a", "x", "c"}, {"a", "x", "b", "c"}, 10, "==+="},
        // Beyond the limit between anchors: paired in turn, the rest left over, and the anchor after
        // them takes up the pairing again.
        {"too many edits between two anchors",
         {"A", "1", "2", "B", "C"},
         {"A", "3", "4", "5", "B", "C"},
         1,
         "=-+-++=="},
        // What both hold around a gap is kept before the gap is paired.
        {"a line missing, the rest repeated", {"s", "r", "r", "s", "U", "r"}, {"s", "r", "s", "U", "r"}, 0, "==-==="},
        {"lines held twice anchor nothing", {"x", "x"}, {"y", "x", "x"}, 0, "+=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string steps = anchoredSteps(c.first, c.second, c.mostEdits);
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(accountsForEveryLine(c.first, c.second, steps)) << steps;
    }
}

// A thousand lines that differ, then a line that one holds more: past them, the lines that both hold
// are kept, however far beyond the limit the edits before them go.
TEST(LineAlignment, AnchoredAlignmentFindsTheSameLinesAfterManyThatDiffer)
{
    std::vector<std::string> firstText;
    std::vector<std::string> secondText;
    for (int i = 0; i < 1000; ++i) {
        firstText.push_back("row " + std::to_string(i));
        secondText.push_back("row " + std::to_string(i) + " ");
    }
    secondText.emplace_back("");
    for (int i = 0; i < 50; ++i) {
        firstText.push_back("after " + std::to_string(i));
        secondText.push_back("after " + std::to_string(i));
    }
    const std::vector<std::string_view> first(firstText.begin(), firstText.end());
    const std::vector<std::string_view> second(secondText.begin(), secondText.end());
    const std::string steps = anchoredSteps(first, second, 100);
    EXPECT_TRUE(accountsForEveryLine(first, second, steps));
    EXPECT_EQ(std::count(steps.begin(), steps.end(), '-'), 1000);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), '+'), 1001);
    EXPECT_EQ(steps.substr(steps.size() - 50), std::string(50, '='));
}
