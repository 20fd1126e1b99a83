// What a profile file holds for a given record.

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Golden.h"
#include "LBListOb.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LDProfileFileWriter.h"
#include "ProfileTestSupport.h"
#include "StatusAssert.h"
#include "TempDir.h"

namespace {

// Compares the entire file, header included, with a stored golden file, whereas the ProfileBody
// cases put profileHeader() in front of a body spelled out in the table. It is also the one test
// here that passes a third constructor argument to the writer.
TEST(ProfileContent, SampleRecordFileByteForByte)
{
    TempDir dir;
    LBString path(dir.file("import/pins.prf").c_str());
    LBProfileFileInfo record;
    LBStatus status;
    // The writer is handed the addresses of path and record, so both are declared before it and
    // outlive it.
    LDProfileFileWriter writer(&path, &record, true);
    // The record is read when write runs, not when the writer is built.
    fillSampleRecord(record);

    writer.write(false, &status);

    EXPECT_TRUE(statusIsClean(status));
    EXPECT_TRUE(matchesGolden("profile_sample.txt", readFile(path.getChar())));
}

// One row of the table that drives ProfileBody: fill changes a freshly constructed record, and
// body is the exact text expected after the header. The name ends up in the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct BodyCase {
    const char* name;
    std::function<void(LBProfileFileInfo&)> fill;
    std::string body;
};

// GoogleTest finds this overload through the namespace of BodyCase and uses it to show the
// parameter; without it the struct would be printed as raw bytes.
void PrintTo(const BodyCase& c, std::ostream* out) { *out << c.name; }

class ProfileBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ProfileBody, FileHoldsHeaderAndExpectedKeyLines)
{
    TempDir dir;
    LBString path(dir.file("body.prf").c_str());
    LBProfileFileInfo record;
    GetParam().fill(record);
    LBStatus status;
    LDProfileFileWriter writer(&path, &record);

    writer.write(false, &status);

    EXPECT_TRUE(statusIsClean(status));
    // Equality over the whole file means that an extra line, a missing line or a changed order
    // fails, not just a wrong value.
    EXPECT_EQ(profileHeader() + GetParam().body, readFile(path.getChar()));
}

// Must stay above bodyCases: objects at namespace scope in one source file are initialized in
// order of definition, and the table copies this string while it is being built.
const std::string fiveLines = emptyRecordBody;

// Stores a byte other than 0 and 1 in a flag, as the host may.
void setFlagByte(bool& flag, unsigned char byte) { std::memcpy(&flag, &byte, 1); }

const std::vector<BodyCase> bodyCases = {
    {"AllEmpty", [](LBProfileFileInfo&) {}, fiveLines},
    {"StartGroupNeedsCondition",
     [](LBProfileFileInfo& r) {
         // Both neighbours of the condition are set, yet no Start line is expected:
         // startRowCondition alone decides whether the three lines of the group appear.
         r.startAfter = "1";
         r.startRowString = "Pin";
     },
     fiveLines},
    {"StartConditionAloneWritesWholeGroup", [](LBProfileFileInfo& r) { r.startRowCondition = "Contains"; },
     "StartAfter,\n"
     "StartRowCondition,Contains\n"
     "StartRowString,\n" +
         fiveLines},
    {"EndGroupNeedsCondition",
     [](LBProfileFileInfo& r) {
         // The end group follows the same rule, and even "0" in endBefore does not bring it out
         // without a condition.
         r.endBefore = "0";
         r.endRowString = "END";
     },
     fiveLines},
    {"EndConditionAloneWritesWholeGroup", [](LBProfileFileInfo& r) { r.endRowCondition = "Equals"; },
     "EndBefore,\n"
     "EndRowCondition,Equals\n"
     "EndRowString,\n" +
         fiveLines},
    {"EveryRowRuleInOrder",
     [](LBProfileFileInfo& r) {
         // The letters follow the order of assignment here, not that of the file. The expected
         // text has c before b but f before g, because StartAfter and EndBefore each come ahead of
         // their condition.
         r.startRowNumber = "a";
         r.startRowCondition = "b";
         r.startAfter = "c";
         r.startRowString = "d";
         r.endRowNumber = "e";
         r.endBefore = "f";
         r.endRowCondition = "g";
         r.endRowString = "h";
         r.filterString = "i";
         r.textDelimiters = "j";
         r.otherDelimiter = "k";
         r.textQualifier = "l";
     },
     "StartRowNumber,a\n"
     "StartAfter,c\n"
     "StartRowCondition,b\n"
     "StartRowString,d\n"
     "EndRowNumber,e\n"
     "EndBefore,f\n"
     "EndRowCondition,g\n"
     "EndRowString,h\n"
     "FilterString,i\n"
     "TextDelimiters,\"j\"\n"
     "OtherDelimiter,k\n"
     "TreatConsecutiveAsOne,0\n"
     "TextQualifier,l\n"
     "GenerateSymbol,0\n"
     "SetFirstRowAsHeader,0\n"
     "PinNumasPinname,0\n"},
    // The row rules count blank-only text as empty; filter, other delimiter and qualifier do not.
    {"BlankRowRulesAreEmpty",
     [](LBProfileFileInfo& r) {
         // Together the blank values use space, tab, carriage return, line feed, vertical tab and
         // form feed, the whole whitespace set of the C locale.
         r.startRowNumber = " \t";
         r.startRowCondition = "\r\n";
         // Not blank itself, but it stays out of the file because the blank condition above
         // suppresses its group.
         r.startAfter = "1";
         r.endRowNumber = " ";
         r.endRowCondition = "\v\f";
         r.endBefore = "2";
     },
     fiveLines},
    {"BlankFilterDelimiterQualifierAreWritten",
     [](LBProfileFileInfo& r) {
         r.filterString = " ";
         r.otherDelimiter = "\t";
         r.textQualifier = " ";
     },
     "FilterString, \n"
     "TextDelimiters,\"\"\n"
     "OtherDelimiter,\t\n"
     "TreatConsecutiveAsOne,0\n"
     "TextQualifier, \n"
     "GenerateSymbol,0\n"
     "SetFirstRowAsHeader,0\n"
     "PinNumasPinname,0\n"},
    {"CommaAsOtherDelimiter", [](LBProfileFileInfo& r) { r.otherDelimiter = ","; },
     "TextDelimiters,\"\"\n"
     "OtherDelimiter,,\n"
     "TreatConsecutiveAsOne,0\n"
     "GenerateSymbol,0\n"
     "SetFirstRowAsHeader,0\n"
     "PinNumasPinname,0\n"},
    // Inside the quoted fields a double quote is doubled, as in a CSV quoted field; every other
    // value, and every other character, is written as it stands.
    {"QuotesDoubledInQuotedFieldsOtherwiseUnchanged",
     [](LBProfileFileInfo& r) {
         // This field is not quoted, so its line feed goes out raw and the value covers two lines
         // of the file.
         r.startRowNumber = "1\n2";
         r.filterString = "a,b\"";
         // One quote becomes four in the file: the doubled quote plus the enclosing pair. The same
         // value in textQualifier below stays a single bare quote.
         r.textDelimiters = "\"";
         r.textQualifier = "\"";
         addTranslation(r, "Pin \"A\"", "x,y\nz");
         // Two quotes double to four and the enclosing pair makes six; in the second field the
         // leading quote gives three in a row before the word end.
         addTranslation(r, "\"\"", "\"end");
     },
     "StartRowNumber,1\n2\n"
     "FilterString,a,b\"\n"
     "TextDelimiters,\"\"\"\"\n"
     "TreatConsecutiveAsOne,0\n"
     "TextQualifier,\"\n"
     "GenerateSymbol,0\n"
     "SetFirstRowAsHeader,0\n"
     "PinNumasPinname,0\n"
     "ColTranslation,\"Pin \"\"A\"\"\",\"x,y\nz\"\n"
     "ColTranslation,\"\"\"\"\"\",\"\"\"end\"\n"},
    {"PercentSignsAreText",
     [](LBProfileFileInfo& r) {
         r.startRowNumber = "%s";
         // Used as a printf format this text would not survive: %n and %d would look for
         // arguments, and %% would shrink to one sign.
         r.filterString = "%n%d%%";
         r.textDelimiters = "%";
         addTranslation(r, "%s%s", "100%");
     },
     "StartRowNumber,%s\n"
     "FilterString,%n%d%%\n"
     "TextDelimiters,\"%\"\n"
     "TreatConsecutiveAsOne,0\n"
     "GenerateSymbol,0\n"
     "SetFirstRowAsHeader,0\n"
     "PinNumasPinname,0\n"
     "ColTranslation,\"%s%s\",\"100%\"\n"},
    {"Utf8Unchanged", [](LBProfileFileInfo& r) { addTranslation(r, "R (10k\u03a9)", "\u00b15%"); },
     fiveLines + "ColTranslation,\"R (10k\u03a9)\",\"\u00b15%\"\n"},
    {"TreatConsecutiveAsOneOnly", [](LBProfileFileInfo& r) { r.treatConsecutiveAsOne = true; },
     "TextDelimiters,\"\"\n"
     "TreatConsecutiveAsOne,1\n"
     "GenerateSymbol,0\n"
     "SetFirstRowAsHeader,0\n"
     "PinNumasPinname,0\n"},
    {"GenerateSymbolOnly", [](LBProfileFileInfo& r) { r.generateSymbol = true; },
     "TextDelimiters,\"\"\n"
     "TreatConsecutiveAsOne,0\n"
     "GenerateSymbol,1\n"
     "SetFirstRowAsHeader,0\n"
     "PinNumasPinname,0\n"},
    {"SetFirstRowAsHeaderOnly", [](LBProfileFileInfo& r) { r.setFirstRowAsHeader = true; },
     "TextDelimiters,\"\"\n"
     "TreatConsecutiveAsOne,0\n"
     "GenerateSymbol,0\n"
     "SetFirstRowAsHeader,1\n"
     "PinNumasPinname,0\n"},
    {"PinNumAsPinNameOnly", [](LBProfileFileInfo& r) { r.pinNumAsPinName = true; },
     "TextDelimiters,\"\"\n"
     "TreatConsecutiveAsOne,0\n"
     "GenerateSymbol,0\n"
     "SetFirstRowAsHeader,0\n"
     "PinNumasPinname,1\n"},
    {"AnyNonZeroFlagByteIsTrue",
     [](LBProfileFileInfo& r) {
         // The bytes 2, 0x80 and 0x10 have their lowest bit clear, so looking at that bit alone
         // would give 0 for them. The file must hold 1 for each flag, not the byte's own value.
         setFlagByte(r.treatConsecutiveAsOne, 2);
         setFlagByte(r.generateSymbol, 0x80);
         setFlagByte(r.setFirstRowAsHeader, 0xff);
         setFlagByte(r.pinNumAsPinName, 0x10);
     },
     "TextDelimiters,\"\"\n"
     "TreatConsecutiveAsOne,1\n"
     "GenerateSymbol,1\n"
     "SetFirstRowAsHeader,1\n"
     "PinNumasPinname,1\n"},
    {"TranslationsInListOrder",
     [](LBProfileFileInfo& r) {
         addTranslation(r, "Signal", "Name");
         addTranslation(r, "Pin Number", "Number");
         // A pair of empty strings still gets its line, and the repeated Signal pair after it is
         // written a second time: entries are neither skipped nor merged.
         addTranslation(r, "", "");
         addTranslation(r, "Signal", "Name");
     },
     fiveLines + "ColTranslation,\"Signal\",\"Name\"\n"
                 "ColTranslation,\"Pin Number\",\"Number\"\n"
                 "ColTranslation,\"\",\"\"\n"
                 "ColTranslation,\"Signal\",\"Name\"\n"},
    {"NullTranslationListWritesNoTranslation",
     [](LBProfileFileInfo& r) {
         // The list is freed before the pointer is cleared, as nothing else here would free it.
         // The expected file is the same as for a record without translations.
         delete r.colTranslations;
         r.colTranslations = nullptr;
     },
     fiveLines},
};

// The lambda makes the case name the last part of the test name, as in
// Cases/ProfileBody.FileHoldsHeaderAndExpectedKeyLines/AllEmpty, so one case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileBody, ::testing::ValuesIn(bodyCases),
                         [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

TEST(ProfileContent, TranslationWalkStartsAtTheFirstEntryWhateverTheCursor)
{
    TempDir dir;
    LBString path(dir.file("cursor.prf").c_str());
    LBProfileFileInfo record;
    addTranslation(record, "A", "1");
    addTranslation(record, "B", "2");
    // The host may leave the list's own cursor anywhere, even past the end.
    record.colTranslations->initPosition();
    // The empty loop runs the cursor off the end. A writer that carried on from there would find
    // no entry and leave out both ColTranslation lines.
    while (record.colTranslations->getNext() != nullptr) {
    }
    LBStatus status;
    LDProfileFileWriter writer(&path, &record);

    writer.write(false, &status);

    EXPECT_TRUE(statusIsClean(status));
    EXPECT_EQ(profileHeader() + fiveLines + "ColTranslation,\"A\",\"1\"\nColTranslation,\"B\",\"2\"\n",
              readFile(path.getChar()));
}

}  // namespace
