#pragma once

#include <string>

#include <gtest/gtest.h>

// The folder of the golden files (tests/data), from SCRIVIX_TEST_DATA.
std::string testDataDir();

// Compares actual with the golden file tests/data/<name> byte for byte. On a mismatch the actual
// text is written beside it as <name>.actual and the first differing line is reported.
//
// For an intended change of the output, SCRIVIX_UPDATE_GOLDEN=1 in the environment makes every
// golden file that differs (or is missing) be rewritten from the actual text, and the comparison
// says so on standard error and passes:
//     SCRIVIX_UPDATE_GOLDEN=1 ctest --preset default
// then review the change of tests/data with git diff before committing it.
::testing::AssertionResult matchesGolden(const std::string& name, const std::string& actual);

// The same for the golden file at path; with update the file is rewritten instead of failing.
::testing::AssertionResult matchesGoldenFile(const std::string& path, const std::string& actual, bool update);

// Whether SCRIVIX_UPDATE_GOLDEN is 1.
bool goldenUpdateRequested();
