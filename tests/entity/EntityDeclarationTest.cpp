/*
 * Checks the module header and port declarations that the entity writer produces for module ports
 * of many shapes. Each table case describes one module port as bounds, a sized flag and a row of
 * slots; linesOfModulePort builds a cell from it and runs the writer, and the test compares the
 * resulting lines. The plain tests after the table cover the parameter line, the name rules and a
 * holder without members.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EntityCells.h"
#include "LDPortBundled.h"

namespace {

// One slot of a module port: no bit (a gap), a bit that is not selected, or a selected bit.
struct Slot {
    enum Kind { Gap, Unselected, Selected } kind;
    const char* vlogMode;
    int direction;
};

// A gap becomes a null member, so its mode and direction are not read.
const Slot gap{Slot::Gap, "", LDPort::Input};
Slot selected(const char* vlogMode, int direction) { return Slot{Slot::Selected, vlogMode, direction}; }
Slot unselected(const char* vlogMode, int direction) { return Slot{Slot::Unselected, vlogMode, direction}; }

// One module port and the declaration line expected for it. The slots stand in index order, and
// there may be fewer of them than the bounds span. Bounds of -1 and -1 together mean a scalar,
// while -1 on one side alone is an ordinary bound.
struct DeclarationCase {
    const char* label;
    int msb;
    int lsb;
    // On a port with a range this puts "size-1" in place of the left bound, so 3 and 0 give
    // [size-1:0].
    bool sized;
    std::vector<Slot> slots;
    const char* declaration;
};

std::ostream& operator<<(std::ostream& out, const DeclarationCase& c) { return out << c.label; }

// A cell that is not a sized entity, with the one module port M.
std::vector<std::string> linesOfModulePort(const DeclarationCase& c)
{
    LDCell cell("T");
    auto* port = new LDPortBundled("M", c.msb, c.lsb, c.sized);
    for (const Slot& slot : c.slots) {
        switch (slot.kind) {
        case Slot::Gap:
            port->addMember(nullptr);
            break;
        case Slot::Unselected:
            port->addMember(unselectedBit("bit", slot.vlogMode, slot.direction));
            break;
        case Slot::Selected:
            port->addMember(associatedBit("bit", slot.vlogMode, slot.direction));
            break;
        }
    }
    cell.addBundle(port);
    return entityLinesOf(cell);
}

class Declaration : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(Declaration, WritesModeRangeAndName)
{
    const auto lines = linesOfModulePort(GetParam());
    // These are the generator comment, the module line, one declaration, two blank lines and the
    // four closing lines; each further port or a parameter line adds one.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "module T (M);");
    EXPECT_EQ(lines[2], GetParam().declaration);
}

// The cases pin down two searches over the slots. The mode is the first non-empty one from index 0
// upwards, in lower case; a gap ends that search, and so does an unselected bit at index 0.
// Without a mode, the direction of the first selected bit decides, and gaps do not stop that
// search. In mode_search_ends_at_a_gap, index 0 has an empty mode and index 1 is a gap, so OUTPUT
// at index 2 is not reached and the direction at index 0 gives input.
INSTANTIATE_TEST_SUITE_P(
    Holders, Declaration,
    ::testing::Values(
        DeclarationCase{"scalar", -1, -1, false, {selected("", LDPort::Input)}, "\tinput M;"},
        DeclarationCase{"scalar_ignores_sized", -1, -1, true, {selected("", LDPort::Input)}, "\tinput M;"},
        DeclarationCase{"numeric_range", 7, 0, false, {selected("OUTPUT", LDPort::Input)}, "\toutput [7:0] M;"},
        DeclarationCase{"right_bound_minus_one", 3, -1, false, {selected("", LDPort::Output)}, "\toutput [3:-1] M;"},
        DeclarationCase{"left_bound_minus_one", -1, 2, false, {selected("", LDPort::Output)}, "\toutput [-1:2] M;"},
        DeclarationCase{"sized_range", 3, 0, true, {selected("", LDPort::Inout)}, "\tinout [size-1:0] M;"},
        DeclarationCase{"mixed_case_mode_lowered", 1, 0, false, {selected("InOut", LDPort::Input)}, "\tinout [1:0] M;"},
        DeclarationCase{"direction_word_lowered", 1, 0, false, {selected("", LDPort::Output)}, "\toutput [1:0] M;"},
        DeclarationCase{"lowest_index_mode_wins",
                        1,
                        0,
                        false,
                        {selected("INPUT", LDPort::Output), selected("OUTPUT", LDPort::Output)},
                        "\tinput [1:0] M;"},
        DeclarationCase{"mode_found_after_empty_modes",
                        2,
                        0,
                        false,
                        {selected("", LDPort::Output), selected("", LDPort::Output), selected("INOUT", LDPort::Input)},
                        "\tinout [2:0] M;"},
        DeclarationCase{
            "unselected_bit_at_index_0_gives_no_mode",
            2,
            0,
            false,
            {unselected("OUTPUT", LDPort::Output), selected("", LDPort::Input), selected("OUTPUT", LDPort::Output)},
            "\tinput [2:0] M;"},
        DeclarationCase{
            "gap_at_index_0_gives_no_mode", 1, 0, false, {gap, selected("INPUT", LDPort::Output)}, "\toutput [1:0] M;"},
        DeclarationCase{"mode_search_ends_at_a_gap",
                        2,
                        0,
                        false,
                        {selected("", LDPort::Input), gap, selected("OUTPUT", LDPort::Output)},
                        "\tinput [2:0] M;"},
        DeclarationCase{
            "direction_port_beyond_several_gaps",
            3,
            0,
            true,
            {unselected("INPUT", LDPort::Input), gap, unselected("", LDPort::Output), selected("", LDPort::Inout)},
            "\tinout [size-1:0] M;"}),
    [](const ::testing::TestParamInfo<DeclarationCase>& info) { return std::string(info.param.label); });

// The cell's flag decides the parameter line and the port's flag decides the range text; neither
// looks at the other.
TEST(Declaration, SizedHolderInACellThatIsNotSizedGetsNoParameterLine)
{
    LDCell cell("NOPARAM", false);
    auto* bus = new LDPortBundled("BUS", 3, 0, true);
    bus->addMember(associatedBit("BUS0", "INPUT", LDPort::Input));
    cell.addBundle(bus);
    const auto lines = entityLinesOf(cell);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "module NOPARAM (BUS);");
    EXPECT_EQ(lines[2], "\tinput [size-1:0] BUS;");
}

TEST(Declaration, SizedEntityWithoutSizedHoldersGetsTheParameterLineOnly)
{
    LDCell cell("PARAM", true);
    auto* bus = new LDPortBundled("BUS", 3, 0, false);
    bus->addMember(associatedBit("BUS0", "INPUT", LDPort::Input));
    cell.addBundle(bus);
    cell.addLonePort(associatedBit("EN", "", LDPort::Input));
    EXPECT_EQ(entityLinesOf(cell),
              (std::vector<std::string>{"// Generated by Zanthor\n", "module PARAM (BUS,EN);",
                                        "\tparameter   size = 1;", "\tinput [3:0] BUS;", "\tinput EN;", "\n", "\n",
                                        "\tinitial", "\t\tbegin", "\t\tend", "\nendmodule\n"}));
}

TEST(Declaration, PortNamesPassBothRulesTheCellNameOnlyTheCaseRule)
{
    // Ports are listed in the order in which they join the cell, lone ports and bundles mixed.
    LDCell cell("ctrl*");
    cell.addLonePort(associatedBit("reset*", "", LDPort::Input));
    auto* bus = new LDPortBundled("a-b", 1, 0, false);
    bus->addMember(associatedBit("ab0", "", LDPort::Output));
    cell.addBundle(bus);
    cell.addLonePort(associatedBit("clk", "", LDPort::Input));
    const auto lines = entityLinesOf(cell);
    ASSERT_EQ(lines.size(), 11u);
    // The cell name keeps its star and is escaped, so its closing blank stands before the writer's
    // own blank. The port reset* first becomes reset_N, which needs no escape once it is in
    // capitals.
    EXPECT_EQ(lines[1], "module \\CTRL*  (RESET_N,\\A-B ,CLK);");
    EXPECT_EQ(lines[2], "\tinput RESET_N;");
    EXPECT_EQ(lines[3], "\toutput [1:0] \\A-B ;");
    EXPECT_EQ(lines[4], "\tinput CLK;");
}

// The data model never gives such a holder; a bit that claims a module port without slots makes one.
TEST(Declaration, HolderWithoutAnyMemberPortIsDeclaredInout)
{
    LDCell cell("HOLLOW");
    auto* hollow = new LDPortBundled("EMPTY", -1, -1, false);
    cell.addBundle(hollow);
    LDPort* stray = associatedBit("STRAY", "OUTPUT", LDPort::Output);
    cell.addLonePort(stray);
    // The bundle still has no slots, so neither the mode nor the direction of STRAY counts and the
    // declaration falls back to inout.
    stray->setBundle(hollow, -1);
    const auto lines = entityLinesOf(cell);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "module HOLLOW (EMPTY);");
    EXPECT_EQ(lines[2], "\tinout EMPTY;");
}

}  // namespace
