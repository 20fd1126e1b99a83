/*
 * Compares a test's output with a stored text file and hands the outcome back as a gtest result.
 * The name and the update flag are resolved from the environment first, then one function decides
 * between success, rewriting the file and failure. A failure leaves the actual text in a file
 * beside the stored one, which itself changes only when an update is asked for.
 */
#include "Golden.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include "TempDir.h"

namespace {

::testing::AssertionResult rewrite(const std::string& path, const std::string& actual)
{
    writeFile(path, actual);
    std::cerr << "matchesGolden: " << path << " rewritten from the actual output\n";
    return ::testing::AssertionSuccess() << path << " rewritten";
}

// The first line where the two texts differ, as a failure; the actual text is kept beside the file.
::testing::AssertionResult difference(const std::string& path, const std::string& expected, const std::string& actual)
{
    writeFile(path + ".actual", actual);
    std::istringstream e(expected);
    std::istringstream a(actual);
    std::string el;
    std::string al;
    int line = 1;
    while (true) {
        const bool more_e = static_cast<bool>(std::getline(e, el));
        const bool more_a = static_cast<bool>(std::getline(a, al));
        if (!more_e && !more_a) {
            break;
        }
        if (more_e != more_a || el != al) {
            return ::testing::AssertionFailure()
                   << path << " differs at line " << line << ":\n  expected: \"" << (more_e ? el : "<end>")
                   << "\"\n  actual:   \"" << (more_a ? al : "<end>") << "\"\n  actual output written to " << path
                   << ".actual";
        }
        ++line;
    }
    // Reached when the lines are equal but the texts are not: getline drops the newline, so "a\n"
    // and "a" read the same.
    return ::testing::AssertionFailure() << path << " differs in line ends; actual output written to " << path
                                         << ".actual";
}

}  // namespace

std::string testDataDir()
{
    const char* dir = std::getenv("SCRIVIX_TEST_DATA");
    return dir ? dir : "tests/data";
}

bool goldenUpdateRequested()
{
    const char* update = std::getenv("SCRIVIX_UPDATE_GOLDEN");
    return update != nullptr && std::strcmp(update, "1") == 0;
}

::testing::AssertionResult matchesGolden(const std::string& name, const std::string& actual)
{
    return matchesGoldenFile(testDataDir() + "/" + name, actual, goldenUpdateRequested());
}

::testing::AssertionResult matchesGoldenFile(const std::string& path, const std::string& actual, bool update)
{
    std::string expected;
    try {
        expected = readFile(path);
    } catch (const std::exception& error) {
        // An update also creates a golden file that could not be read.
        if (update) {
            return rewrite(path, actual);
        }
        writeFile(path + ".actual", actual);
        return ::testing::AssertionFailure() << error.what() << "; actual output written to " << path << ".actual";
    }
    // Tested before update, so that an update run leaves matching files unwritten.
    if (expected == actual) {
        return ::testing::AssertionSuccess();
    }
    if (update) {
        return rewrite(path, actual);
    }
    return difference(path, expected, actual);
}
