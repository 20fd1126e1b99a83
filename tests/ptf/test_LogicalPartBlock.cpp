// The logical-part block as its own unit lays it out, without files. Each expected block is written
// as it stands in the file, "$" marking the end of each line (see shown()).

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LBString.h"
#include "LDPtfLogPart.h"
#include "LogicalPartBlock.h"
#include "PtfTestParts.h"

namespace {

const char* const BlockSeparator =
    "{========================================================================================}";

struct Settings {
    const char* separation = "'";
    const char* delimiter = "|";
};

std::string layOut(LDPtfLogPart& part, const Settings& settings = {})
{
    const LBString separation(settings.separation);
    const LBString delimiter(settings.delimiter);
    std::string text;
    LogicalPartBlock(separation, delimiter).append(&part, text);
    return text;
}

std::string layOut(const PartLayout& layout, const Settings& settings = {})
{
    std::unique_ptr<LDPtfLogPart> part(makePart(layout));
    return layOut(*part, settings);
}

// A part of key columns 2 to 2 and the given rows.
PartLayout oneKey(const char* name, std::vector<std::vector<std::string>> rows)
{
    PartLayout layout;
    layout.name = name;
    layout.hasKeys = true;
    layout.keys = {2, 2};
    layout.rows = std::move(rows);
    return layout;
}

struct Case {
    const char* name;
    PartLayout layout;
    const char* expected;
    Settings settings;
};

void expectLayouts(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layOut(c.layout, c.settings), shown(c.expected));
    }
}

TEST(LogicalPartBlock, SamplePartsAreTheBlocksOfTheirFiles)
{
    EXPECT_EQ(layOut(res0402()), goldenBlock("ptf_res0402.ptf"));
    EXPECT_EQ(layOut(drv()), goldenBlock("ptf_drv.ptf"));
    EXPECT_EQ(layOut(res0402()), shown(R"(
PART 'RES_0402'$
CLASS = DISCRETE $
PINCOUNT = 2 $
$
{========================================================================================}$
:'VALUE'  |'TOL'(OPT='5%')  = 'PART_NUMBER'    |'JEDEC_TYPE'    ;$
{========================================================================================}$
 '10K'    |'1%'             = 'R-0001'       |'R0402'       : DESCR = 'THIN FILM'$
 '22K'    |'5%'             = 'R-0002'       |'R0402'       : SUPPLIER = 'S1'$
 '4.7K'   |'5%' (~pull-up)  = 'R-0003'       |'R0402'       $
$
END_PART$
)"));
}

TEST(LogicalPartBlock, IsAppendedToTheTextItIsHanded)
{
    std::unique_ptr<LDPtfLogPart> part(makePart(drv()));
    const LBString separation("'");
    const LBString delimiter("|");
    std::string text = "before\n";
    LogicalPartBlock(separation, delimiter).append(part.get(), text);
    EXPECT_EQ(text, "before\n" + goldenBlock("ptf_drv.ptf"));
}

// The comment of row 4 is the row's generated name in other case: it is cleared in the host's
// table and not written; the row measures its last key column as for an empty comment. A second
// block of the same part finds it cleared and is the same.
TEST(LogicalPartBlock, CommentRepeatingTheRowNameIsClearedInTheHostTable)
{
    std::unique_ptr<LDPtfLogPart> part(makePart(res0402()));
    const std::string first = layOut(*part);
    EXPECT_EQ(cellOf(*part, 4, 1), "");
    EXPECT_EQ(cellOf(*part, 5, 1), "pull-up");
    EXPECT_EQ(cellOf(*part, 4, 2), "22K");
    EXPECT_EQ(layOut(*part), first);

    // One character more or less than the name, or another key value, and the comment stays.
    for (const char* kept : {"res_0402-22k,5", "res_0402-22k,5%%", "res_0402-22k,1%", "RES_0402-22K 5%"}) {
        SCOPED_TRACE(kept);
        PartLayout layout = res0402();
        layout.rows[4][1] = kept;
        std::unique_ptr<LDPtfLogPart> other(makePart(layout));
        const std::string text = layOut(*other);
        EXPECT_EQ(cellOf(*other, 4, 1), kept);
        EXPECT_NE(text.find(std::string(" (~") + kept + ")"), std::string::npos) << text;
    }
}

TEST(LogicalPartBlock, PadsKeyAndInjectedColumnsToTheirMeasuredWidths)
{
    std::vector<Case> cases;
    {
        // A value without comment that sets the last key column's width gets 5 blanks of closing
        // pad, one that sets another key column's width 2: the last key column is measured with
        // "(~" and ")" around the empty comment.
        Case c{"closing pad",
               {},
               R"(
PART 'P'$
$
{========================================================================================}$
:'A'        |'B'           ;$
{========================================================================================}$
 'LONGVAL'  |'X'           $
 'Y'        |'LONGER1'     $
$
END_PART$
)",
               {}};
        c.layout.name = "P";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 3};
        c.layout.rows = {
            {"", "", "A", "B"}, {"", "", "", ""}, {"", "", "", ""}, {"", "", "LONGVAL", "X"}, {"", "", "Y", "LONGER1"}};
        cases.push_back(c);
    }
    {
        // Marks "O" and "o" make a key optional, others do not; only an optional key's default
        // counts in row 1, and row 2 never widens a key column. No part row follows row 2.
        Case c{"optional marks",
               {},
               R"(
PART 'M'$
$
{========================================================================================}$
:'K1'(OPT)    |'K2'(OPT='d')   |'K3'  |'K4'  |'K5'  ;$
{========================================================================================}$
$
END_PART$
)",
               {}};
        c.layout.name = "M";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 6};
        c.layout.rows = {{"", "", "K1", "K2", "K3", "K4", "K5"},
                         {"", "", "", "'d'", "xxxxxxxxxxxxxxxxxxxx", "", ""},
                         {"", "", "O", "o", "OO", " O", "LONGMARKTEXT"}};
        cases.push_back(c);
    }
    {
        // An optional key's default of blanks only is a default: the header keeps it, and it widens
        // the column as any default does (measured as stored, its quotes included).
        Case c{"optional defaults of blanks",
               {},
               R"(
PART 'B'$
$
{========================================================================================}$
:'K1'(OPT='  ')   |'K2'(OPT=' ') |'K3'(OPT)    ;$
{========================================================================================}$
 'x'              |'y'           |'z'          $
$
END_PART$
)",
               {}};
        c.layout.name = "B";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 4};
        c.layout.rows = {{"", "", "K1", "K2", "K3"},
                         {"", "", "'  '", " ", ""},
                         {"", "", "O", "O", "O"},
                         {"", "", "x", "y", "z"}};
        cases.push_back(c);
    }
    {
        // Key and injected texts lose one pair of quotes; comments and additional names and values
        // keep theirs. Rows 1 and 2 widen injected columns. The header's injected entries run two
        // characters wider than the part rows'.
        Case c{"quotes and sections",
               {},
               R"(
PART 'Q'$
$
{========================================================================================}$
:'KEY'         = 'INJ'             |'I2'      ;$
{========================================================================================}$
 'v' (~'c')    = 'w'             |'z'     : 'ADD' = ''a'', B = '"b"'$
$
END_PART$
)",
               {}};
        c.layout.name = "Q";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 2};
        c.layout.hasInjected = true;
        c.layout.injected = {3, 4};
        c.layout.hasAdditional = true;
        c.layout.additional = {5, 6};
        c.layout.rows = {{"", "", "'KEY'", "\"INJ\"", "I2", "'ADD'", "B"},
                         {"", "", "", "LONGROW1TEXT", "", "", ""},
                         {"", "", "", "", "ROW2", "", ""},
                         {"", "'c'", "'v'", "\"w\"", "z", "'a'", "\"b\""}};
        cases.push_back(c);
    }
    {
        // Widths count characters, not bytes.
        Case c{"multi-byte values",
               {},
               R"(
PART 'U'$
$
{========================================================================================}$
:'VAL'       = 'TOL'    ;$
{========================================================================================}$
 '10kΩ'      = '±5%'  $
 '1k'        = '1%'   $
$
END_PART$
)",
               {}};
        c.layout.name = "U";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 2};
        c.layout.hasInjected = true;
        c.layout.injected = {3, 3};
        c.layout.rows = {
            {"", "", "VAL", "TOL"}, {"", "", "", ""}, {"", "", "", ""}, {"", "", "10kΩ", "±5%"}, {"", "", "1k", "1%"}};
        cases.push_back(c);
    }
    // Columns far to the right, in the widths' dense store and in their sparse one, and across the
    // bound between them: 65,536 is the first column of the sparse store.
    for (const int first : {200, 65534, 65535, 70000}) {
        Case c{"columns far to the right",
               {},
               R"(
PART 'W'$
$
{========================================================================================}$
:'A'              |'B'      = 'I'               ;$
{========================================================================================}$
 'VERYLONGVALUE'  |'x'      = 'y'             $
 's'              |'t'      = 'LONGINJECTED'  $
$
END_PART$
)",
               {}};
        c.layout.name = "W";
        c.layout.hasKeys = true;
        c.layout.keys = {first, first + 1};
        c.layout.hasInjected = true;
        c.layout.injected = {first + 2, first + 2};
        c.layout.sparseRows = {{{first, "A"}, {first + 1, "B"}, {first + 2, "I"}},
                               {},
                               {},
                               {{first, "VERYLONGVALUE"}, {first + 1, "x"}, {first + 2, "y"}},
                               {{first, "s"}, {first + 1, "t"}, {first + 2, "LONGINJECTED"}}};
        cases.push_back(c);
    }
    expectLayouts(cases);
}

TEST(LogicalPartBlock, LaysOutEveryShapeOfTable)
{
    std::vector<Case> cases;
    {
        // Negative columns read as empty cells and get no width, the closing pad included.
        Case c{"negative columns",
               {},
               R"(
PART 'N'$
$
{========================================================================================}$
:''|'' = 'I'    ;$
{========================================================================================}$
 ''|'' = 'v'  $
 ''|'' (~keep) = 'w'  $
$
END_PART$
)",
               {}};
        c.layout.name = "N";
        c.layout.hasKeys = true;
        c.layout.keys = {-2, -1};
        c.layout.hasInjected = true;
        c.layout.injected = {2, 2};
        c.layout.hasAdditional = true;
        c.layout.additional = {-3, -1};
        c.layout.rows = {{"", "", "I"}, {"", "", ""}, {"", "", ""}, {"", "", "v"}, {"", "keep", "w"}};
        cases.push_back(c);
    }
    {
        Case c{"table of one row",
               {},
               R"(
PART 'F'$
$
{========================================================================================}$
:'K'   = 'J'    ;$
{========================================================================================}$
$
END_PART$
)",
               {}};
        c.layout = oneKey("F", {{"", "", "K", "J"}});
        c.layout.hasInjected = true;
        c.layout.injected = {3, 3};
        cases.push_back(c);
    }
    {
        Case c{"table without rows",
               {},
               R"(
PART 'E'$
$
{========================================================================================}$
:''   = ''    ;$
{========================================================================================}$
$
END_PART$
)",
               {}};
        c.layout = oneKey("E", {});
        c.layout.hasInjected = true;
        c.layout.injected = {3, 3};
        cases.push_back(c);
    }
    {
        // Without key properties a part row's key section is the blank and the comment, unpadded.
        Case c{"no key properties",
               {},
               R"(
PART 'K0'$
$
{========================================================================================}$
: = 'I'    ;$
{========================================================================================}$
  (~note) = 'v'  : A = 'x'$
  = 'w'  $
$
END_PART$
)",
               {}};
        c.layout.name = "K0";
        c.layout.hasInjected = true;
        c.layout.injected = {2, 2};
        c.layout.hasAdditional = true;
        c.layout.additional = {3, 3};
        c.layout.rows = {
            {"", "", "I", "A"}, {"", "", "", ""}, {"", "", "", ""}, {"", "note", "v", "x"}, {"", "", "w", ""}};
        cases.push_back(c);
    }
    {
        // A key range whose start lies beyond its end holds no column and gets no closing pad,
        // although its end column has a width as an injected column.
        Case c{"key range without columns",
               {},
               R"(
PART 'K1'$
$
{========================================================================================}$
: = 'INJ'    ;$
{========================================================================================}$
  = 'v'    $
$
END_PART$
)",
               {}};
        c.layout.name = "K1";
        c.layout.hasKeys = true;
        c.layout.keys = {4, 3};
        c.layout.hasInjected = true;
        c.layout.injected = {3, 3};
        c.layout.rows = {{"", "", "", "INJ"}, {"", "", "", ""}, {"", "", "", ""}, {"", "", "", "v"}};
        cases.push_back(c);
    }
    {
        // A comment of blanks is measured but not written.
        Case c{"comment of blanks",
               {},
               R"(
PART 'B'$
$
{========================================================================================}$
:'K'       ;$
{========================================================================================}$
 'v'       $
$
END_PART$
)",
               {}};
        c.layout = oneKey("B", {{"", "", "K"}, {"", "", ""}, {"", "", ""}, {"", " \t", "v"}});
        cases.push_back(c);
    }
    {
        // An additional cell of blanks alone is not empty, and is written; an empty one is not.
        Case c{"additional cell of blanks",
               {},
               R"(
PART 'A'$
$
{========================================================================================}$
:'K'     ;$
{========================================================================================}$
 'v'     : A = '  '$
 'w'     : B = 'x'$
$
END_PART$
)",
               {}};
        c.layout = oneKey("A", {{"", "", "K", "A", "B"}, {}, {}, {"", "", "v", "  ", ""}, {"", "", "w", "", "x"}});
        c.layout.hasAdditional = true;
        c.layout.additional = {3, 4};
        cases.push_back(c);
    }
    {
        Case c{"percent signs",
               {},
               R"(
PART 'P%s'$
N%n = %s%d $
$
{========================================================================================}$
:'K%'       ;$
{========================================================================================}$
 '%s' (~%n) : A%s = '100%'$
$
END_PART$
)",
               {}};
        c.layout = oneKey("P%s", {{"", "", "K%", "A%s"}, {"", "", "", ""}, {"", "", "", ""}, {"", "%n", "%s", "100%"}});
        c.layout.hasGlobals = true;
        c.layout.globals = {{"N%n", "%s%d"}};
        c.layout.hasAdditional = true;
        c.layout.additional = {3, 3};
        cases.push_back(c);
    }
    {
        // Row 3 lies before the first part row: it widens the column but is not written.
        Case c{"rows before the first part row",
               {},
               R"(
PART 'S'$
$
{========================================================================================}$
:'K'              ;$
{========================================================================================}$
 'a'              $
$
END_PART$
)",
               {}};
        c.layout = oneKey("S", {{"", "", "K"}, {"", "", ""}, {"", "", ""}, {"", "", "MUCHLONGER"}, {"", "", "a"}});
        c.layout.startRow = 4;
        cases.push_back(c);
    }
    for (const int startRow : {-1, INT_MIN}) {
        // A negative first part row lies past the last row when compared unsigned: no part rows,
        // while the part rows are measured as ever.
        Case c{"negative first part row",
               {},
               R"(
PART 'R'$
$
{========================================================================================}$
:'K'         ;$
{========================================================================================}$
$
END_PART$
)",
               {}};
        c.layout = oneKey("R", {{"", "", "K"}, {"", "", "d"}, {"", "", ""}, {"", "", "value"}});
        c.layout.startRow = startRow;
        cases.push_back(c);
    }
    expectLayouts(cases);
}

// A value longer than the buffer that the part rows gather in, among rows of a block many times
// that size: every line is whole, and the long value sets the width of its column in all of them.
TEST(LogicalPartBlock, LongValuesAmongManyRowsAreWrittenWhole)
{
    const std::string longValue(6000, 'v');
    std::vector<std::vector<std::string>> rows = {{"", "", "K"}, {"", "", ""}, {"", "", ""}};
    for (int r = 3; r < 1500; ++r) {
        rows.push_back({"", "", r == 700 ? longValue : "v" + std::to_string(r)});
    }
    const PartLayout layout = oneKey("W", rows);

    // The key column is the long value plus 3 wide, and 3 more for the "(~" and ")" of the empty
    // comment that its last key column is measured with: 6006. Each part row, " '", the value and
    // "'", is padded to one past that width after its first blank.
    const int width = 6006;
    std::string expected = "PART 'W'\n\n" + std::string(BlockSeparator) + "\n:'K'" + std::string(width - 3 + 1, ' ') +
                           ";\n" + BlockSeparator + "\n";
    for (std::size_t r = 3; r < rows.size(); ++r) {
        const std::string& value = rows[r][2];
        expected += " '" + value + "'" + std::string(width - (value.size() + 2) + 1, ' ') + "\n";
    }
    expected += "\nEND_PART\n";
    EXPECT_EQ(layOut(layout), expected);
}

// Settings are used whole, whatever their length in bytes and characters; the PART line keeps "'".
TEST(LogicalPartBlock, SettingsOfSeveralBytesAreUsedWhole)
{
    std::vector<Case> cases;
    {
        Case c{"two characters each",
               {},
               R"(
PART 'S'$
$
{========================================================================================}$
:<<K<<::<<L<<(OPT=<<d<<) = <<J<<    ;$
{========================================================================================}$
 <<a<< ::<<b<<         = <<c<< $
$
END_PART$
)",
               {"<<", "::"}};
        c.layout.name = "S";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 3};
        c.layout.hasInjected = true;
        c.layout.injected = {4, 4};
        c.layout.rows = {
            {"", "", "K", "L", "J"}, {"", "", "", "d", ""}, {"", "", "", "O", ""}, {"", "", "a", "b", "c"}};
        cases.push_back(c);
    }
    {
        // One character of two bytes and one of three: entries are padded by characters.
        Case c{"multi-byte characters",
               {},
               R"(
PART 'U8'$
$
{========================================================================================}$
:éVALé   ‖éTOLé(OPT=é5%é)  = éPNé      ‖éPKGé       ;$
{========================================================================================}$
 é10Ké   ‖é1%é             = éR-1é   ‖éSOTé     $
 é4.7Ké  ‖é5%é (~pull-up)  = éR-22é  ‖éSOT-23é  $
$
END_PART$
)",
               {"é", "‖"}};
        c.layout.name = "U8";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 3};
        c.layout.hasInjected = true;
        c.layout.injected = {4, 5};
        c.layout.rows = {{"", "", "VAL", "TOL", "PN", "PKG"},
                         {"", "", "", "5%", "", ""},
                         {"", "", "", "O", "", ""},
                         {"", "", "10K", "1%", "R-1", "SOT"},
                         {"", "pull-up", "4.7K", "5%", "R-22", "SOT-23"}};
        cases.push_back(c);
    }
    expectLayouts(cases);
}

// A setting that is not whole UTF-8 on its own joins a cell's last byte into one character, here
// "\xC2" and "\xA9" into "©": the key section is then counted whole, as the file shows it, not as
// the sum of its pieces, and the closing pad keeps the column.
TEST(LogicalPartBlock, KeySectionIsCountedWholeWhereASettingJoinsACellsLastByte)
{
    const PartLayout layout = oneKey("J", {{"", "", "K"}, {"", "", ""}, {"", "", ""}, {"", "", "A\xC2"}});
    std::string expected = shown(R"(
PART 'J'$
$
{========================================================================================}$
:¤K¤      ;$
{========================================================================================}$
 ¤A©      $
$
END_PART$
)");
    for (std::size_t at = expected.find("¤"); at != std::string::npos; at = expected.find("¤", at)) {
        expected.replace(at, std::string("¤").size(), "\xA9");
    }
    EXPECT_EQ(layOut(layout, {"\xA9", "|"}), expected);
}

}  // namespace
