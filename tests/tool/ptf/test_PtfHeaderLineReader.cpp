// A header line read by the header-line reader: its entries, what their padding shows, the tabs it
// reads as blanks, and what it cannot read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PtfHeaderLineReader.h"
#include "PtfModel.h"

using scrivix::ptf::PtfHeaderLineReader;
using scrivix::ptf::PtfModel;

namespace {

// Each key entry as NAME(OPT=DEFAULT) length+padding, each injected one as =NAME length+padding,
// then the tab's place or the problem.
std::string readingOf(const std::string& line, const PtfModel::Marks& marks = PtfModel::Marks())
{
    const PtfHeaderLineReader::Reading reading = PtfHeaderLineReader::read(line, marks);
    if (reading.problem) {
        return "problem @" + std::to_string(reading.problem->byteInLine) + " " + reading.problem->text;
    }
    std::string text;
    for (const PtfHeaderLineReader::KeyEntry& entry : reading.keys) {
        text += entry.heading.name + (entry.heading.optional ? "(OPT=" + entry.heading.defaultValue + ")" : "") + " " +
                std::to_string(entry.length) + "+" + std::to_string(entry.padding) + " ";
    }
    for (const PtfHeaderLineReader::InjectedEntry& entry : reading.injected) {
        text += "=" + entry.name + " " + std::to_string(entry.nameLength) + "+" + std::to_string(entry.padding) + " ";
    }
    if (reading.tabAt) {
        text += "tab @" + std::to_string(*reading.tabAt);
    }
    return text;
}

}  // namespace

TEST(PtfHeaderLineReader, EachLineReadsAsTheTableSays)
{
    struct Case {
        const char* what;
        std::string line;
        std::string reading;
    };
    const std::vector<Case> cases = {
        {"keys and injected entries", ":'VALUE'  |'TOL'(OPT='5%')  = 'PN'    |'JEDEC'    ;",
         "VALUE 7+2 TOL(OPT=5%) 15+1 =PN 2+4 =JEDEC 5+4 "},
        {"an optional key without a default", ":'SPEED'(OPT)     = 'PN'      ;", "SPEED(OPT=) 12+4 =PN 2+6 "},
        {"no entries", ":;", ""},
        {"injected entries alone", ": = 'PN'     ;", "=PN 2+5 "},
        {"a name that holds the separation character", ":'it's'   |'B'   ;", "it's 6+3 B 3+3 "},
        {"a tab as padding", ":'A'\t|'B'   ;", "A 3+1 B 3+3 tab @4"},
        {"a tab in a name", ":'A\tB'  |'C'   ;", "A\tB 5+2 C 3+3 "},
        {"no entry after the delimiter", ":'A'  |x  ;",
         "problem @6 expected the delimiter \"|\", \" = \" or \";\" after the entry"},
        {"a name not closed", ":'A   ;", "problem @1 the text that \"'\" opens here is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readingOf(c.line), c.reading);
    }
}

// A mark that is itself a quotation mark is shown in the message as the job's JSON writes it.
TEST(PtfHeaderLineReader, AQuotationMarkAsAMarkIsShownReadably)
{
    PtfModel::Marks marks;
    marks.separation = "\"";
    EXPECT_EQ(readingOf(":'A'   ;", marks), "problem @1 expected \"\\\"\" or \" = \"");
}
