/*
 * Checks the two static rules that turn a port name into a Verilog identifier; each edits the
 * string in place and returns whether it changed it. Tables of input, expected text and expected
 * result drive one parameterized test per rule. The plain tests after them cover the domains and
 * null names that a rule turns down, and both rules run in turn, assertion first.
 */
#include <string>

#include <gtest/gtest.h>

#include "LBString.h"
#include "LDStrategyPort.h"

namespace {

struct NormalizationCase {
    const char* input;
    const char* expected;
    bool changed;
};

// GoogleTest prints the parameter of a failing case through this operator.
std::ostream& operator<<(std::ostream& out, const NormalizationCase& c) { return out << '"' << c.input << '"'; }

class AssertionRule : public ::testing::TestWithParam<NormalizationCase> {};

TEST_P(AssertionRule, RewritesOnlyATrailingStar)
{
    LBString name(GetParam().input);
    EXPECT_EQ(LDStrategyPort::normalizeForAssertion(DomainNone, DomainLogic, &name), GetParam().changed);
    EXPECT_STREQ(name.getChar(), GetParam().expected);
}

// Only the last character counts: "A**" loses one star and becomes "A*_N", while the star in front
// of "*EN" stays.
INSTANTIATE_TEST_SUITE_P(Names, AssertionRule,
                         ::testing::Values(NormalizationCase{"RESET*", "RESET_N", true},
                                           NormalizationCase{"*", "_N", true}, NormalizationCase{"A**", "A*_N", true},
                                           NormalizationCase{"*EN", "*EN", false},
                                           NormalizationCase{"clk", "clk", false}, NormalizationCase{"", "", false}));

class CaseRule : public ::testing::TestWithParam<NormalizationCase> {};

TEST_P(CaseRule, UpperCasesAndEscapesWhatIsNotASimpleIdentifier)
{
    LBString name(GetParam().input);
    EXPECT_EQ(LDStrategyPort::normalizeForCase(DomainNone, DomainVerilog, &name), GetParam().changed);
    EXPECT_STREQ(name.getChar(), GetParam().expected);
}

// An escaped name gets a leading backslash and the blank that ends it in Verilog. The need is
// judged on the characters before replacement: "a b\tc" turns into A_B_C, a simple identifier by
// itself, and is still escaped.
INSTANTIATE_TEST_SUITE_P(
    Names, CaseRule,
    ::testing::Values(NormalizationCase{"CLK", "CLK", false}, NormalizationCase{"clk", "CLK", true},
                      NormalizationCase{"_x$1", "_X$1", true}, NormalizationCase{"Q7", "Q7", false},
                      NormalizationCase{"A-B", "\\A-B ", true}, NormalizationCase{"1X", "\\1X ", true},
                      NormalizationCase{"RESET*", "\\RESET* ", true}, NormalizationCase{"data<3>", "\\DATA<3> ", true},
                      NormalizationCase{"$A", "\\$A ", true}, NormalizationCase{"a b\tc", "\\A_B_C ", true},
                      NormalizationCase{"x~!", "\\X~! ", true},
                      // Each byte of a multi-byte character is outside "!" to "~".
                      NormalizationCase{"\xce\xa9x", "\\__X ", true}, NormalizationCase{"", "\\ ", true}));

TEST(StrategyPort, OtherDomainsLeaveTheNameAsItIs)
{
    LBString name("ab*");
    EXPECT_FALSE(LDStrategyPort::normalizeForAssertion(DomainNone, DomainVerilog, &name));
    EXPECT_FALSE(LDStrategyPort::normalizeForCase(DomainNone, DomainLogic, &name));
    EXPECT_STREQ(name.getChar(), "ab*");
    EXPECT_FALSE(LDStrategyPort::normalizeForAssertion(DomainNone, DomainLogic, nullptr));
    EXPECT_FALSE(LDStrategyPort::normalizeForCase(DomainNone, DomainVerilog, nullptr));
}

// The order matters: the case rule alone would make "\RESET* " of this name, which ends in a
// blank, so the assertion rule would then find no trailing star.
TEST(StrategyPort, BothRulesInTurnGiveALegalPortName)
{
    LBString name("reset*");
    LDStrategyPort::normalizeForAssertion(DomainNone, DomainLogic, &name);
    LDStrategyPort::normalizeForCase(DomainNone, DomainVerilog, &name);
    EXPECT_STREQ(name.getChar(), "RESET_N");
}

}  // namespace
