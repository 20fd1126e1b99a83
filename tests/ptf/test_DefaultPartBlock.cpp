// The default part block as its own unit lays it out from the host's property template, without
// files. Each expected block is written as it stands in the file, "$" marking the end of each line
// (see shown()); a default part block has no line end after END_PART.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DefaultPartBlock.h"
#include "LBObjFind.h"
#include "LBString.h"
#include "LBTPtfProperty.h"
#include "LBTreeNode.h"
#include "PtfTestParts.h"

namespace {

// The separation text goes on both sides of the part name and of an OPT value. The delimiter goes
// between two entries of a section with one blank added on each side, so " :: " comes out with two
// blanks before and after it.
struct Settings {
    const char* separation = "'";
    const char* delimiter = "|";
};

// Lays out the block from the host's template tree as it stands at the call, so a test must set up
// the tree first. Text starts empty, which makes the result the block alone.
std::string layOut(const char* partName, const Settings& settings = {})
{
    const LBString separation(settings.separation);
    const LBString delimiter(settings.delimiter);
    std::string text;
    DefaultPartBlock(separation, delimiter).append(LBString(partName), text);
    return text;
}

// Around each test the host's template tree is cleared.
class DefaultPartBlockTest : public ::testing::Test {
protected:
    // The tree is global state, so properties left by one test would show up in the next test's
    // block.
    void SetUp() override { LBObjFind::clearGlobalTemplateTree(); }
    void TearDown() override { LBObjFind::clearGlobalTemplateTree(); }
};

// The third field of a property, its context, picks the place: "1" gives a NAME=value line above
// the separator, "0" a key entry left of "=", "2" an injected entry right of it, "3" both. MEMO
// with "7" appears nowhere. Within each place the template's order holds, and LOC keeps its line
// although its value is empty.
TEST_F(DefaultPartBlockTest, SampleTemplateGivesTheBlockOfItsFile)
{
    addTemplateProperties({{"KIND", "IC", "1"},
                           {"CODE", "", "0"},
                           {"BODY", "DIP", "3"},
                           {"RATING", "", "2"},
                           {"MEMO", "x", "7"},
                           {"SPEED", "FAST", "0"},
                           {"LOC", "", "1"}});
    // BODY has context "3" and so stands on both sides of "=", but its value is written as OPT
    // only on the key side. CODE has an empty value and gets no OPT.
    EXPECT_EQ(layOut("ABC"), shown(R"(
PART 'ABC'$
KIND=IC$
LOC=$
{========================================================================================}$
:CODE | BODY(OPT='DIP') | SPEED(OPT='FAST') = BODY | RATING ;$
{========================================================================================}$
$
END_PART)"));
    // The golden file holds the same block, so a change of layout has to be made in both places.
    EXPECT_EQ(layOut("ABC"), goldenBlock("ptf_default_abc.ptf"));
}

// Without a template node, or with one without children, the block has empty sections.
TEST_F(DefaultPartBlockTest, WithoutPropertiesTheSectionsAreEmpty)
{
    // The blanks around the sections stay when the sections are empty: one before "=", and two
    // between "=" and ";".
    const char* const empty = R"(
PART 'ABC'$
{========================================================================================}$
: =  ;$
{========================================================================================}$
$
END_PART)";
    // This call must come before the properties are added: it covers the tree without a template
    // node, the second call the node without children.
    EXPECT_EQ(layOut("ABC"), shown(empty));
    addTemplateProperties({});
    EXPECT_EQ(layOut("ABC"), shown(empty));
}

TEST_F(DefaultPartBlockTest, IsAppendedToTheTextItIsHanded)
{
    addTemplateProperties({{"K", "", "0"}});
    const LBString separation("'");
    const LBString delimiter("|");
    std::string text = "before\n";
    DefaultPartBlock(separation, delimiter).append(LBString("X"), text);
    EXPECT_EQ(text, "before\n" + layOut("X"));
}

// Each case pairs a template and settings with the whole block expected, in the notation that
// shown() reads. Empty braces for the settings mean "'" and "|".
TEST_F(DefaultPartBlockTest, ContextsAndSettingsShapeTheBlock)
{
    struct Case {
        const char* name;
        std::vector<TemplateProperty> properties;
        Settings settings;
        const char* partName;
        const char* expected;
    };
    const std::vector<Case> cases = {
        // A context is compared whole: " 1" and "30" are none of the four.
        {"a key and injected entry first, then delimiters in both sections",
         {{"A", "v", "3"},
          {"B", "", "2"},
          {"C", "", "0"},
          {"D", "", " 1"},
          {"E", "x", "1"},
          {"F", "", "1"},
          {"G", "y", "30"}},
         {},
         "N",
         R"(
PART 'N'$
E=x$
F=$
{========================================================================================}$
:A(OPT='v') | C = A | B ;$
{========================================================================================}$
$
END_PART)"},
        {"settings of several characters",
         {{"BODY", "DIP", "0"}, {"CODE", "", "3"}, {"PINS", "8", "0"}},
         {"<<", " :: "},
         "ABC",
         R"(
PART <<ABC<<$
{========================================================================================}$
:BODY(OPT=<<DIP<<)  ::  CODE  ::  PINS(OPT=<<8<<) = CODE ;$
{========================================================================================}$
$
END_PART)"},
        {"multi-byte settings",
         {{"BODY", "DIP", "0"}, {"CODE", "", "3"}, {"RATING", "", "2"}},
         {"é", "‖"},
         "ABC",
         R"(
PART éABCé$
{========================================================================================}$
:BODY(OPT=éDIPé) ‖ CODE = CODE ‖ RATING ;$
{========================================================================================}$
$
END_PART)"},
        // A value of blanks is a value: the key entry keeps it.
        {"a key value of blanks only",
         {{"A", "  ", "0"}, {"B", " ", "3"}, {"C", "", "0"}},
         {},
         "N",
         R"(
PART 'N'$
{========================================================================================}$
:A(OPT='  ') | B(OPT=' ') | C = B ;$
{========================================================================================}$
$
END_PART)"},
        {"percent signs are text",
         {{"%d", "%s", "0"}, {"%n", "%%", "1"}},
         {},
         "%S%N",
         R"(
PART '%S%N'$
%n=%%$
{========================================================================================}$
:%d(OPT='%s') =  ;$
{========================================================================================}$
$
END_PART)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole loop, so each case has to install its own template; the
        // expected block holds that case's properties alone.
        installPropertyTemplate(c.properties);
        EXPECT_EQ(layOut(c.partName, c.settings), shown(c.expected));
    }
}

TEST_F(DefaultPartBlockTest, TemplateChildrenThatAreNotPropertiesAddNothing)
{
    LBTreeNode* node = addTemplateProperties({{"A", "", "0"}});
    // PLAIN sits between A and B, so the block shows that a skipped child neither ends the walk
    // nor leaves a stray delimiter.
    node->addChild(new LBTreeNode("PLAIN"));
    node->addChild(new LBTPtfProperty("B", "", "0"));
    EXPECT_EQ(layOut("X"), shown(R"(
PART 'X'$
{========================================================================================}$
:A | B =  ;$
{========================================================================================}$
$
END_PART)"));
}

}  // namespace
