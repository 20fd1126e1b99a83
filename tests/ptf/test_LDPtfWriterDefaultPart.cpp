/*
 * Checks the blocks that LDPtfWriter writes for default part names when it is given no list of
 * logical parts. A test fills the template tree, builds a list of names, has it written into one
 * file and compares the whole text with a golden file or with a block put together here. The
 * template tree and the global data are shared by the whole process, so loops that vary one of
 * them clear it first. Settings must be in the global data before the writer is constructed,
 * because that is when it reads them.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DefaultPartBlock.h"
#include "Golden.h"
#include "LBObjFind.h"
#include "LDUtil.h"
#include "PtfTestParts.h"
#include "TempDir.h"

namespace {

// The entries mix empty and non-empty second strings with the third strings "0", "1", "2", "3" and
// "7", so one block covers many combinations.
const std::vector<TemplateProperty> kAbcTemplate = {
    {"KIND", "IC", "1"}, {"CODE", "", "0"},      {"BODY", "DIP", "3"}, {"RATING", "", "2"},
    {"MEMO", "x", "7"},  {"SPEED", "FAST", "0"}, {"LOC", "", "1"},
};

// A default part name list of the one-name shape.
LBListOb* oneName(const char* name)
{
    // The caller takes over the new list; the tests hold it in a unique_ptr.
    auto* names = new LBListOb(true, false, false);
    names->add(new LBString(name));
    return names;
}

// A row of the table shape: a list whose elements are strings.
LBListOb* row(const std::vector<const char*>& cells)
{
    // No cells give an empty list, which the case of a row without elements relies on.
    auto* list = new LBListOb(true, false, false);
    for (const char* cell : cells) {
        list->add(new LBString(cell));
    }
    return list;
}

// Takes plain LBObject pointers so that a table can also hold what is not a row, such as a loose
// string.
LBListOb* listOf(const std::vector<LBObject*>& elements)
{
    auto* list = new LBListOb(true, false, false);
    for (LBObject* element : elements) {
        list->add(element);
    }
    return list;
}

// With "PART 'X'", no globals and ":K =  ;" this gives the PART line, a separator line, ":K =  ;",
// another separator line, an empty line and END_PART without a line break after it. The globals
// are put in as they are, so a non-empty text has to bring its own line break.
std::string defaultBlock(const std::string& partLine, const std::string& globals, const std::string& header)
{
    return partLine + "\n" + globals + kSeparator + "\n" + header + "\n" + kSeparator + "\n\nEND_PART";
}

class PtfDefaultPartBlock : public PtfWriterTest {};

TEST_F(PtfDefaultPartBlock, SampleNameMatchesItsFileWithAndWithoutTemplate)
{
    struct Case {
        const char* golden;
        bool withTemplate;
    };
    const std::vector<Case> cases = {
        {"ptf_default_abc.ptf", true},
        {"ptf_default_abc_no_template.ptf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The case without a template comes second and would otherwise still find the properties
        // that the first case added.
        LBObjFind::clearGlobalTemplateTree();
        if (c.withTemplate) {
            addTemplateProperties(kAbcTemplate);
        }
        std::unique_ptr<LBListOb> names(oneName("abc"));
        TempDir dir;
        EXPECT_TRUE(matchesGolden(c.golden, writeIntoOneFile(nullptr, names.get(), dir.file("abc.ptf"))));
        // The host's name keeps its case; only the block's copy is upper case.
        EXPECT_STREQ(static_cast<LBString*>(names->getAt(0))->getChar(), "abc");
    }
}

TEST_F(PtfDefaultPartBlock, EveryShapeOfDefaultNamesGivesItsBlocks)
{
    // A single property with an empty value gives every block the header ":K =  ;", so the blocks
    // differ in their PART line alone.
    addTemplateProperties({{"K", "", "0"}});
    struct Case {
        const char* name;
        // A function, so that each case builds its list when it runs and the loop can own it.
        std::function<LBListOb*()> names;  // null for no list
        std::vector<std::string> partLines;
    };
    // A string as the first element is taken as the one name and upper-cased, while a list there
    // is the heading of a table and gives no block. Upper-casing leaves the two bytes of the
    // non-ASCII letter in "res_a\xC3\xA4" as they are.
    const std::vector<Case> cases = {
        {"no list", [] { return nullptr; }, {}},
        {"empty list", [] { return new LBListOb(true, false, false); }, {}},
        {"one name, upper-cased", [] { return oneName("res_a\xC3\xA4"); }, {"PART 'RES_A\xC3\xA4'"}},
        {"heading and rows, case kept",
         [] {
             return listOf({row({"Name", "Kind"}), row({"res_a", "x"}), row({"Cap_B"})});
         },
         {"PART 'res_a'", "PART 'Cap_B'"}},
        {"heading row alone", [] { return listOf({row({"Name"})}); }, {}},
        {"a row without elements is passed over",
         [] {
             return listOf({row({"Name"}), row({}), row({"R1"})});
         },
         {"PART 'R1'"}},
        {"an element that is not a row is passed over",
         [] {
             return listOf({row({"Name"}), new LBString("loose"), row({"R2"})});
         },
         {"PART 'R2'"}},
        {"a row whose first element is not a string is passed over",
         [] {
             return listOf({row({"Name"}), listOf({row({"nested"})}), row({"R3"})});
         },
         {"PART 'R3'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LBListOb> names(c.names());
        TempDir dir;
        const std::string text = writeIntoOneFile(nullptr, names.get(), dir.file("names.ptf"));
        // Comparing the PART lines on their own shows at once which name is missing or extra; the
        // full text is compared below.
        EXPECT_EQ(partLinesOf(text), c.partLines);
        std::vector<std::string> blocks;
        for (const std::string& partLine : c.partLines) {
            blocks.push_back(defaultBlock(partLine, "", ":K =  ;"));
        }
        EXPECT_EQ(text, fileWithBlocks(blocks));
    }
}

TEST_F(PtfDefaultPartBlock, LogicalPartsPresentButEmptyGiveNoDefaultBlock)
{
    addTemplateProperties(kAbcTemplate);
    // The list exists and is merely empty. That is enough to keep the default names out, which are
    // used when the pointer to the logical parts is null.
    std::unique_ptr<LBListOb> parts(new LBListOb(true, false, false));
    std::unique_ptr<LBListOb> names(oneName("ABC"));
    TempDir dir;
    EXPECT_TRUE(matchesGolden("ptf_no_blocks.ptf", writeIntoOneFile(parts.get(), names.get(), dir.file("x.ptf"))));
}

// The writer hands its settings, read from the host's global data, to each block: the block is the
// one the layout makes with those settings. Settings that are not configured, or empty, are "'"
// and "|".
TEST_F(PtfDefaultPartBlock, SettingsFromTheGlobalDataReachTheBlock)
{
    struct Case {
        const char* separation;  // configured, or null
        const char* delimiter;
        const char* usedSeparation;
        const char* usedDelimiter;
    };
    // The first pair has more than one character each, so a setting cut to its first character
    // would show.
    const std::vector<Case> cases = {
        {"<<", " :: ", "<<", " :: "},
        {"", "", "'", "|"},
        {nullptr, nullptr, "'", "|"},
    };
    addTemplateProperties(kAbcTemplate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usedSeparation + std::string(" ") + c.usedDelimiter);
        // The last case sets nothing and would otherwise run with the values of the case before
        // it.
        LDUtil::clearGlobalData();
        // The two settings are null together in the cases, so testing one is enough.
        if (c.separation != nullptr) {
            LDUtil::setGlobalData("ZNT/Import/Csv/PtfSeparationChar", c.separation);
            LDUtil::setGlobalData("ZNT/Import/Csv/PtfDelimiterChar", c.delimiter);
        }
        std::string block;
        DefaultPartBlock(LBString(c.usedSeparation), LBString(c.usedDelimiter)).append(LBString("ABC"), block);
        std::unique_ptr<LBListOb> names(oneName("ABC"));
        TempDir dir;
        EXPECT_EQ(writeIntoOneFile(nullptr, names.get(), dir.file("d.ptf")), fileWithBlocks({block}));
    }
}

TEST_F(PtfDefaultPartBlock, SettingsAreReadOnceAtConstruction)
{
    addTemplateProperties({{"A", "v", "0"}, {"B", "", "0"}});
    // The delimiter is left unset until the writer exists, so the writer has to settle on "|" at
    // construction.
    LDUtil::setGlobalData("ZNT/Import/Csv/PtfSeparationChar", "\"");
    std::unique_ptr<LBListOb> names(oneName("X"));
    LDPtfWriter writer(nullptr, names.get());
    // A "#" in the text would mean that init or writePtfFile had read the global data again.
    LDUtil::setGlobalData("ZNT/Import/Csv/PtfSeparationChar", "#");
    LDUtil::setGlobalData("ZNT/Import/Csv/PtfDelimiterChar", "#");

    TempDir dir;
    LBStatus status;
    LBString path(dir.file("d.ptf").c_str());
    ASSERT_TRUE(writer.init(&path, false, &status));
    writer.writePtfFile(&status);
    EXPECT_TRUE(statusIsClean(status));
    // A has the value v and appears as A(OPT="v"), in the configured quotes; B has none and
    // appears as its bare name.
    EXPECT_EQ(readFile(path.getChar()), fileWithBlocks({defaultBlock("PART \"X\"", "", ":A(OPT=\"v\") | B =  ;")}));
}

}  // namespace
