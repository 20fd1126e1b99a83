#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LBStatus.h"

// One expected message of a status: domain, code and first argument; the second and third
// arguments are always expected to be null.
struct ExpectedMessage {
    std::string domain;
    std::string code;
    std::string text;
};

// Asserts the status's messages exactly, in order, and its failed mark.
::testing::AssertionResult statusIs(const LBStatus& status, const std::vector<ExpectedMessage>& messages, bool failed);

// The usual cases: no message and not failed; one "znt" message and failed.
::testing::AssertionResult statusIsClean(const LBStatus& status);
::testing::AssertionResult statusFailedWith(const LBStatus& status, const std::string& code, const std::string& text);
