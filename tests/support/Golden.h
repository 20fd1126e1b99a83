#pragma once

#include <string>

#include <gtest/gtest.h>

// The folder of the golden files (tests/data), from SCRIVIX_TEST_DATA.
std::string testDataDir();

// Compares actual with the golden file tests/data/<name> byte for byte. On a mismatch the actual
// text is written beside it as <name>.actual and the first differing line is reported.
::testing::AssertionResult matchesGolden(const std::string& name, const std::string& actual);
