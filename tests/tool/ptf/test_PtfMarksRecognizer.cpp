// The readings of the marks that a file's lines allow, in the order they are tried.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PtfFileReader.h"

using scrivix::ptf::PtfFileReader;
using scrivix::ptf::PtfModel;

namespace {

const std::string rule = "{" + std::string(88, '=') + "}";

std::string fileOf(const std::string& header, const std::string& rows)
{
    return "FILE_TYPE = MULTI_PHYS_TABLE;\n\nPART 'P'\n\n" + rule + "\n" + header + "\n" + rule + "\n" + rows +
           "\nEND_PART\n\nEND.\n\n";
}

std::vector<std::string> delimitersOf(const std::string& text)
{
    const PtfFileReader reader(text, "f.ptf");
    std::vector<std::string> delimiters;
    for (const PtfModel::Marks& marks : reader.marks(std::nullopt, std::nullopt)) {
        EXPECT_EQ(marks.separation, "'");
        delimiters.push_back(marks.delimiter);
    }
    return delimiters;
}

}  // namespace

// The header of a key named "A|'B" reads with the delimiters "|", "B" and "C"; of "B" and "C", which
// the header alone ranks in that order, the first part row reads only with "C", which so comes
// first. The writer's "|" reads both and stays first.
TEST(PtfMarksRecognizer, AReadingThatReadsTheFirstPartRowsComesBeforeOneThatDoesNot)
{
    const std::string header = ":'A|'B'  |'C'     ;";
    const std::vector<std::string> withoutRows = delimitersOf(fileOf(header, ""));
    ASSERT_GE(withoutRows.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(withoutRows.begin(), withoutRows.begin() + 3),
              (std::vector<std::string>{"|", "B", "C"}));
    const std::vector<std::string> withRows = delimitersOf(fileOf(header, " 'x'     |'y'     \n"));
    ASSERT_GE(withRows.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(withRows.begin(), withRows.begin() + 3),
              (std::vector<std::string>{"|", "C", "B"}));
}

// A header whose padding holds tabs shows the delimiter it would show with blanks for them, first.
TEST(PtfMarksRecognizer, TabsInAHeadersPaddingHideNoDelimiter)
{
    const std::vector<std::string> delimiters = delimitersOf(fileOf(":'A'\t|'B'     ;", " 'x'  |'y'     \n"));
    ASSERT_FALSE(delimiters.empty());
    EXPECT_EQ(delimiters.front(), "|");
}
