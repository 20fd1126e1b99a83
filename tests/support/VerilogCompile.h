#pragma once

#include <string>

#include <gtest/gtest.h>

// One compilation of a Verilog text by Icarus Verilog, as Verilog-2001, with its exit code and
// every message it printed.
struct VerilogCompile {
    int exitCode = -1;
    std::string diagnostics;

    // iverilog is the path of the program.
    static VerilogCompile of(const std::string& iverilog, const std::string& text);
};

// Succeeds when iverilog is a program that can be run; the failure says how to install it.
::testing::AssertionResult iverilogFound(const std::string& iverilog);
