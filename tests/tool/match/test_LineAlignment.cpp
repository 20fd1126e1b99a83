#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "LineAlignment.h"

using scrivix::match::LineAlignment;

namespace {

// The steps as text: "=" a line of each kept, "-" a line only in the first, "+" one only in the second.
std::string stepsOf(const std::vector<std::string_view>& first, const std::vector<std::string_view>& second,
                    long long mostEdits)
{
    std::string text;
    for (const LineAlignment::Step step : LineAlignment::of(first, second, mostEdits)) {
        text += step == LineAlignment::Step::Same ? '=' : step == LineAlignment::Step::FirstOnly ? '-' : '+';
    }
    return text;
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

}  // namespace

TEST(LineAlignment, TakesTheFewestEditsAndNoneBeyondTheLimit)
{
    struct Case {
        const char* what;
        std::vector<std::string_view> first;
        std::vector<std::string_view> second;
        long long mostEdits;
        std::string steps;
    };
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
