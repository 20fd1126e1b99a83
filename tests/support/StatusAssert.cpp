/*
 * Checks a status against expected messages and a failed mark, and gives a GoogleTest result that
 * describes the first difference. The two short forms go through statusIs, which compares the
 * mark, then the number of messages, then each pair in order.
 */
#include "StatusAssert.h"

namespace {

// Gives domain, code and the three arguments, as in znt CODE ("text", null, null). A null argument
// is printed without quotes, which tells it from the text "null".
std::string describe(const LBMessage& message)
{
    std::string out = "(";
    for (int i = 0; i < 3; ++i) {
        const char* argument = message.getArgument(i);
        out += argument ? std::string("\"") + argument + "\"" : std::string("null");
        out += i < 2 ? ", " : ")";
    }
    return std::string(message.getDomain()) + " " + message.getCode() + " " + out;
}

}  // namespace

::testing::AssertionResult statusIs(const LBStatus& status, const std::vector<ExpectedMessage>& messages, bool failed)
{
    if (status.isFailed() != failed) {
        return ::testing::AssertionFailure() << "failed mark is " << status.isFailed() << ", expected " << failed;
    }
    // Equal counts are what lets the loop below index both lists with the same i, so this test has
    // to come first.
    if (status.getMessageCount() != static_cast<int>(messages.size())) {
        auto failure = ::testing::AssertionFailure();
        failure << status.getMessageCount() << " messages, expected " << messages.size() << ":";
        for (int i = 0; i < status.getMessageCount(); ++i) {
            failure << "\n  " << describe(*status.getMessageAt(i));
        }
        return failure;
    }
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const LBMessage& actual = *status.getMessageAt(static_cast<int>(i));
        const ExpectedMessage& expected = messages[i];
        const char* text = actual.getArgument(0);
        // text is tested for null before it is compared, because comparing a std::string with a
        // null pointer is undefined.
        if (expected.domain != actual.getDomain() || expected.code != actual.getCode() || text == nullptr ||
            expected.text != text || actual.getArgument(1) != nullptr || actual.getArgument(2) != nullptr) {
            return ::testing::AssertionFailure()
                   << "message " << i << " is " << describe(actual) << ", expected " << expected.domain << " "
                   << expected.code << " (\"" << expected.text << "\", null, null)";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult statusIsClean(const LBStatus& status) { return statusIs(status, {}, false); }

::testing::AssertionResult statusFailedWith(const LBStatus& status, const std::string& code, const std::string& text)
{
    return statusIs(status, {{"znt", code, text}}, true);
}
