// A part row line read by the part-row reader: which end of each text it takes, what it notes, and
// what it cannot split, case by case.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PtfModel.h"
#include "PtfPartRowReader.h"

using scrivix::ptf::PtfModel;
using scrivix::ptf::PtfPartRowReader;

namespace {

constexpr long long kUnknown = PtfPartRowReader::kUnknownWidth;

// What a reading gave: the outcome, then "|" between the key texts, the comment (after "~"), the
// injected texts (after "="), the pairs NAME=VALUE (after ":"), then the first note or the problem
// with its byte (after "@").
std::string readingOf(PtfPartRowReader& row, const std::string& line, const std::vector<long long>* widths)
{
    const PtfPartRowReader::Outcome outcome = row.read(line, widths, true);
    if (outcome == PtfPartRowReader::Outcome::Deferred) {
        return "deferred";
    }
    if (outcome == PtfPartRowReader::Outcome::Failed) {
        return "failed @" + std::to_string(row.problem().byteInLine) + " " + row.problem().text;
    }
    std::string text;
    for (const std::string_view key : row.keyTexts()) {
        text += std::string(key) + "|";
    }
    if (row.hasComment()) {
        text += "~" + std::string(row.commentText()) + "|";
    }
    for (const std::string_view injected : row.injectedTexts()) {
        text += "=" + std::string(injected) + "|";
    }
    for (const auto& [name, value] : row.additionalPairs()) {
        text += ":" + std::string(name) + "=" + std::string(value) + "|";
    }
    if (!row.notes().empty()) {
        text += "@" + std::to_string(row.notes().front().byteInLine) + " " + row.notes().front().text;
    }
    return text;
}

}  // namespace

TEST(PtfPartRowReader, EachLineReadsAsTheTableSays)
{
    struct Case {
        const char* what;
        std::size_t keys;
        std::size_t injected;
        std::vector<long long> widths;  // empty: none known
        std::string line;
        std::string reading;
    };
    const std::string tab = "a tab, where the writer writes a blank";
    const std::vector<Case> cases = {
        {"as the writer writes it", 2, 1, {8, 10, 7}, " '10K'    |'1%'       = 'R-1'  ", "10K|1%|=R-1|"},
        // The width's end first: a text that holds the separation character and the delimiter.
        {"a text that the width ends", 2, 0, {12, 6}, " 'a'  |'b'    |'c'    ", "a'  |'b|c|"},
        {"the same text without widths", 2, 0, {}, " 'a'  |'b'    |'c'    ", "a|b'    |'c|"},
        // Then each end in the line's order: the pairs by their own marks, whatever the padding.
        {"pairs after less padding than the width gives", 1, 1, {6, 9}, " 'k'    = 'R0402': S = 'x'", "k|=R0402|:S=x|"},
        {"pairs after more padding than the width gives",
         1,
         1,
         {6, 9},
         " 'k'    = 'R0402'          : S = 'x'",
         "k|=R0402|:S=x|"},
        {"a value that holds a pair's marks", 1, 0, {}, " 'k'     : S = 'x', T = 'y'", "k|:S=x|:T=y|"},
        {"a last value that holds the separation character", 1, 0, {}, " 'k'     : S = 'it's'", "k|:S=it's|"},
        // Tabs are read as blanks; a text keeps its own; one at the line's end is whitespace there.
        {"a tab as padding", 2, 0, {8, 6}, " 'a'\t|'b'    ", "a|b|@4 " + tab},
        {"a tab in a text", 2, 0, {8, 6}, " 'a\tb'  |'c'    ", "a\tb|c|"},
        {"a tab at the end",
         1,
         0,
         {6},
         " 'a'   \t",
         "a|@7 blanks at the end of the line, which the writer does not write"},
        {"a tab for the first blank",
         1,
         0,
         {6},
         "\t'a'   ",
         "a|@0 the part row starts with a tab, where the writer "
         "writes a blank"},
        // What the writer's syntax does not hold, read as far as the line shows its cells.
        {"no first blank", 1, 0, {6}, "'a'   ", "a|@0 a part row starts with a blank"},
        {"a comment without its close",
         1,
         0,
         {},
         " 'a' (~note   ",
         "a|~note|@7 the comment that \" (~\" opens is "
         "not closed by \")\""},
        {"a comment without its close, no keys",
         0,
         0,
         {},
         "  (~note",
         "~note|@4 the comment that \" (~\" opens is "
         "not closed by \")\""},
        {"a line of braces", 1, 0, {6}, "{ x }", "failed @0 a part row starts with a blank"},
        {"an unclosed text", 1, 0, {6}, " 'a   ", "failed @1 the text that \"'\" opens here is not closed"},
        // A comment that more than one end allows, with pairs after it and no width: it waits.
        {"a comment that waits for the width", 1, 0, {kUnknown}, " 'a' (~x) : y)  : S = 'v'", "deferred"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PtfModel::Marks marks;
        PtfPartRowReader row(marks, c.keys, c.injected);
        EXPECT_EQ(readingOf(row, c.line, c.widths.empty() ? nullptr : &c.widths), c.reading);
    }
}

// Where the marks hold a tab, a tab is theirs: the line is read as it is.
TEST(PtfPartRowReader, ATabThatAMarkHoldsIsTheMarks)
{
    PtfModel::Marks marks;
    marks.delimiter = "\t";
    PtfPartRowReader row(marks, 2, 0);
    const std::vector<long long> widths = {6, 6};
    EXPECT_EQ(readingOf(row, " 'a'  \t'b'    ", &widths), "a|b|");
}

// A last value dense with both marks is read whole, in one pass from the line's end once the ends
// tried one by one run out.
TEST(PtfPartRowReader, PairsDenseWithTheMarksReadWhole)
{
    std::string dense;
    for (int i = 0; i < 300; ++i) {
        dense += "'|', ";
    }
    const PtfModel::Marks marks;
    PtfPartRowReader row(marks, 1, 0);
    EXPECT_EQ(readingOf(row, " 'k'     : B = 'b', C = '" + dense + "'", nullptr), "k|:B=b|:C=" + dense + "|");
    EXPECT_EQ(readingOf(row, " 'k'     : A = 'a', B = 'b'", nullptr), "k|:A=a|:B=b|");
}
