/*
 * Feeds the entity writer's output to iverilog to see whether a real compiler accepts it. Each
 * test builds a cell, joins its lines into a module text and examines the compiler's exit code and
 * diagnostics or, for the counter cell, the diagnostics alone. The buses cell is also compared
 * with a stored text, because a compiler would accept a well-formed module with the wrong ports
 * too.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "EntityCells.h"
#include "Golden.h"
#include "LDPortBundled.h"
#include "VerilogCompile.h"

namespace {

VerilogCompile compileWithIverilog(const std::string& text) { return VerilogCompile::of(SCRIVIX_IVERILOG, text); }

class EntityVerilog : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a machine without iverilog
    // fails here and not with misleading diagnostics.
    void SetUp() override { ASSERT_TRUE(iverilogFound(SCRIVIX_IVERILOG)); }
};

// A sized cell with buses, gaps, sized holders and names that only escaping or the low-assertion
// rule make legal.
std::unique_ptr<LDCell> busesCell()
{
    auto cell = std::make_unique<LDCell>("buses", true);
    auto* ab = new LDPortBundled("A-B", 3, 0, false);
    for (const char* name : {"AB0", "AB1", "AB2", "AB3"}) {
        ab->addMember(associatedBit(name, "", LDPort::Output));
    }
    cell->addBundle(ab);
    cell->addLonePort(associatedBit("1X", "", LDPort::Input));
    auto* reset = new LDPortBundled("RESET*", -1, -1, false);
    reset->addMember(qualifiedBit("RESET", "INPUT", LDPort::Input, {false, true}));
    cell->addBundle(reset);
    auto* data = new LDPortBundled("DATA<3>", 7, 0, true);
    // The unselected bit at index 0 gives no mode, so OUTPUT is ignored here and on D3; the
    // direction of D2, the first selected bit, makes the port inout.
    data->addMember(unselectedBit("D0", "OUTPUT", LDPort::Output));
    data->addMember(nullptr);
    data->addMember(associatedBit("D2", "", LDPort::Inout));
    data->addMember(associatedBit("D3", "OUTPUT", LDPort::Output));
    cell->addBundle(data);
    auto* addr = new LDPortBundled("addr", 15, 8, true);
    addr->addMember(associatedBit("ADDR8", "Output", LDPort::Input));
    cell->addBundle(addr);
    auto* low = new LDPortBundled("low", 3, -1, false);
    low->addMember(associatedBit("LOW", "", LDPort::Input));
    cell->addBundle(low);
    // Sized but scalar: without a range the sized flag has no effect, and the port is declared as
    // a plain input.
    auto* enable = new LDPortBundled("EN_L", -1, -1, true);
    enable->addMember(associatedBit("EN", "", LDPort::Input));
    cell->addBundle(enable);
    cell->addLonePort(qualifiedBit("SPARE", "INPUT", LDPort::Input, {}));
    return cell;
}

TEST_F(EntityVerilog, Buf8CellCompiles)
{
    auto cell = buf8Cell();
    const VerilogCompile result = compileWithIverilog(moduleText(entityLinesOf(*cell)));
    EXPECT_EQ(result.exitCode, 0) << result.diagnostics;
    // iverilog can print warnings and still exit with 0, so the text must be empty as well.
    EXPECT_EQ(result.diagnostics, "");
}

TEST_F(EntityVerilog, SizedCellWithBusesGapsAndEscapedNamesCompiles)
{
    auto cell = busesCell();
    const std::string text = moduleText(entityLinesOf(*cell));
    EXPECT_TRUE(matchesGolden("entity_buses.v", text));
    const VerilogCompile result = compileWithIverilog(text);
    EXPECT_EQ(result.exitCode, 0) << result.diagnostics;
    EXPECT_EQ(result.diagnostics, "");
}

// The counter cell declares "[size-1:0]" without the parameter: the text parses, and only the
// unbound name size is left for iverilog to complain about.
TEST_F(EntityVerilog, CounterCellHasNoSyntaxError)
{
    auto cell = counterCell();
    const VerilogCompile result = compileWithIverilog(moduleText(entityLinesOf(*cell)));
    EXPECT_EQ(result.diagnostics.find("syntax error"), std::string::npos) << result.diagnostics;
    EXPECT_NE(result.diagnostics.find("size"), std::string::npos) << result.diagnostics;
}

}  // namespace
