/*
 * Checks two helpers of LDUtil: the direction word for a port code, and the process-wide key/value
 * store with its lookup options. The direction test runs over a table of codes, while the store
 * tests share a fixture that clears the store around each test, so none sees keys set by another.
 * A lookup writes into the caller's string and returns that same string, and an absent key leaves
 * it empty.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "LBString.h"
#include "LDPort.h"
#include "LDUtil.h"

namespace {

struct DirectionCase {
    int code;
    const char* word;
};

// GoogleTest finds this function by argument-dependent lookup and prints the parameter of a
// failing case with it.
void PrintTo(const DirectionCase& directionCase, std::ostream* out)
{
    *out << directionCase.code << " gives " << directionCase.word;
}

class DirectionText : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionText, ReplacesTheTextWithTheWordInCapitals)
{
    LBString text("previous");
    EXPECT_EQ(LDUtil::getDirectionText(1, GetParam().code, &text, DomainNone), &text);
    EXPECT_STREQ(text.getChar(), GetParam().word);
}

// 7 and -1 show the fallback: a code that is none of the three constants gives INOUT.
INSTANTIATE_TEST_SUITE_P(
    Codes, DirectionText,
    ::testing::Values(DirectionCase{LDPort::Input, "INPUT"}, DirectionCase{LDPort::Output, "OUTPUT"},
                      DirectionCase{LDPort::Inout, "INOUT"}, DirectionCase{7, "INOUT"}, DirectionCase{-1, "INOUT"}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) {
        // Names of test cases may not contain a minus sign, so -1 is spelled out and gives
        // "Minus1IsINOUT".
        const int code = info.param.code;
        return (code < 0 ? "Minus" + std::to_string(-code) : std::to_string(code)) + "Is" + info.param.word;
    });

// The store is process-wide: every test starts and ends with it empty.
class GlobalData : public ::testing::Test {
protected:
    void SetUp() override { LDUtil::clearGlobalData(); }
    void TearDown() override { LDUtil::clearGlobalData(); }
};

TEST_F(GlobalData, GivesTheValueOfTheKeyAndEmptiesTheStringWithoutOne)
{
    LDUtil::setGlobalData("ZNT/Import/Csv/PtfSeparationChar", "#");
    LBString value("stale");
    // The two flags of the lookup are inherit and trim, in that order.
    EXPECT_EQ(LDUtil::getFromGlobalData(&value, "ZNT/Import/Csv/PtfSeparationChar", false, false), &value);
    EXPECT_STREQ(value.getChar(), "#");
    LDUtil::getFromGlobalData(&value, "ZNT/Import/Csv/PtfDelimiterChar", false, false);
    EXPECT_TRUE(value.isEmpty(false));
    // Keys are matched exactly.
    LDUtil::getFromGlobalData(&value, "znt/import/csv/ptfseparationchar", false, false);
    EXPECT_TRUE(value.isEmpty(false));
}

TEST_F(GlobalData, InheritTakesTheNearestParentKey)
{
    LDUtil::setGlobalData("A", "top");
    LDUtil::setGlobalData("A/B", "middle");
    LBString value;
    LDUtil::getFromGlobalData(&value, "A/B/C", true, false);
    EXPECT_STREQ(value.getChar(), "middle");
    // Neither A/X/Y nor A/X is set, so the search climbs two levels to A.
    LDUtil::getFromGlobalData(&value, "A/X/Y", true, false);
    EXPECT_STREQ(value.getChar(), "top");
    LDUtil::getFromGlobalData(&value, "A/B/C", false, false);
    EXPECT_TRUE(value.isEmpty(false));
}

TEST_F(GlobalData, TrimRemovesBlanksAroundTheValueOnly)
{
    LDUtil::setGlobalData("K", " \t a b \t");
    LBString value;
    LDUtil::getFromGlobalData(&value, "K", false, true);
    EXPECT_STREQ(value.getChar(), "a b");
    LDUtil::getFromGlobalData(&value, "K", false, false);
    EXPECT_STREQ(value.getChar(), " \t a b \t");
}

TEST_F(GlobalData, SettingAgainReplacesAndClearingForgetsEverything)
{
    LDUtil::setGlobalData("K", "1");
    LDUtil::setGlobalData("K", "2");
    LBString value;
    LDUtil::getFromGlobalData(&value, "K", false, false);
    EXPECT_STREQ(value.getChar(), "2");
    // A null value is accepted; the lookup then gives the empty string, as for an absent key.
    LDUtil::setGlobalData("K", nullptr);
    LDUtil::getFromGlobalData(&value, "K", false, false);
    EXPECT_TRUE(value.isEmpty(false));
    LDUtil::setGlobalData("L", "3");
    LDUtil::clearGlobalData();
    LDUtil::getFromGlobalData(&value, "L", false, false);
    EXPECT_TRUE(value.isEmpty(false));
}

}  // namespace
