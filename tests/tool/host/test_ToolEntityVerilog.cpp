#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ExitCodes.h"
#include "JobLoader.h"
#include "TempDir.h"
#include "ToolError.h"
#include "ToolRun.h"
#include "VerilogCompile.h"

using scrivix::base::ToolError;
using scrivix::job::JobLoader;

using scrivix::cli::ExitCodes;

namespace {

using Json = nlohmann::json;

// Names that the name rules may make one (case, blanks, a trailing "*", UTF-8 letters, characters
// that need escaping) and names like Verilog's keywords.
const std::vector<std::string> nameWords = {
    "clk",
    "CLK",
    "Clk",
    "RST*",
    "RST_N",
    "rst_n",
    "A B",
    "A_B",
    "a b",
    " ",
    "\t",
    "  X",
    "X ",
    "*",
    "_n",
    "input",
    "INPUT",
    "output",
    "module",
    "endmodule",
    "wire",
    "size",
    "begin",
    "buf8",
    "BUF8",
    "\xCE\xA9",
    "\xC3\xA9",
    "__",
    "\xCE\xA9mega",
    "donn\xC3\xA9"
    "es",
    "\xE6\x97\xA5",
    "D<3>",
    "1X",
    "$x",
    "a$b",
    "\\",
    "A\\B",
    "x\"y",
    "Q",
    "q",
    "9",
    "_",
    "//",
    "/*",
    "(*",
};

// Names that Verilog cannot hold, drawn now and then.
const std::vector<std::string> neverNames = {"", "A`B", "`top", "`"};

// Verilog modes: directions in any case, mostly none, and some words that are no direction.
const std::vector<std::string> goodModes = {"input", "OUTPUT", "Inout", "iNpUt", "output", "INOUT"};
const std::vector<std::string> badModes = {" ", "wire", "\xCE\xA9mode", "reg", "input ", "in"};

// A seeded generator of entity jobs of sized cells. A name is either a bare word of the pool, which
// may meet another name, or the word behind a prefix that no other name of its scope has.
class JobGenerator {
public:
    explicit JobGenerator(std::uint32_t seed) : random(seed) {}

    struct Generated {
        Json job;
        int cells = 0;                    // the cells of its entity section
        std::set<std::string> bareWords;  // the words it holds as whole names, of cells or ports
    };

    Generated next()
    {
        Generated generated;
        Json cells = Json::array();
        const int cellCount = 1 + below(6);
        for (int c = 0; c < cellCount; ++c) {
            cells.push_back(cell(c, generated.bareWords));
        }
        generated.cells = cellCount;
        generated.job = {{"entity", {{"file", "e.v"}, {"cells", cells}}}};
        return generated;
    }

private:
    int below(int count) { return static_cast<int>(random() % static_cast<std::uint32_t>(count)); }
    bool chance(int inHundred) { return below(100) < inHundred; }

    template <typename T>
    const T& pick(const std::vector<T>& pool)
    {
        return pool[static_cast<std::size_t>(below(static_cast<int>(pool.size())))];
    }

    std::string name(const std::string& prefix, std::set<std::string>& bareWords)
    {
        if (below(200) == 0) {
            return pick(neverNames);
        }
        const std::string& word = pick(nameWords);
        if (chance(50)) {
            bareWords.insert(word);
            return word;
        }
        return prefix + word;
    }

    Json cell(int index, std::set<std::string>& bareWords)
    {
        Json ports = Json::array();
        const int portCount = below(9);
        for (int p = 0; p < portCount; ++p) {
            ports.push_back(port(p, bareWords));
        }
        return {{"name", name("C" + std::to_string(index) + "_", bareWords)}, {"sizedEntity", true}, {"ports", ports}};
    }

    Json port(int index, std::set<std::string>& bareWords)
    {
        Json port = {{"name", name("P" + std::to_string(index) + "_", bareWords)}};
        switch (below(3)) {
        case 0:
            break;  // scalar
        case 1:
            port["msb"] = below(9) - 1;
            port["lsb"] = below(9) - 1;
            break;
        default:
            port["msb"] = 7;
            port["lsb"] = 0;
            port["sized"] = true;
            break;
        }
        Json members = Json::array();
        const int memberCount = 1 + below(3);
        for (int m = 0; m < memberCount; ++m) {
            members.push_back(chance(15) ? Json(nullptr) : member());
        }
        port["members"] = members;
        return port;
    }

    Json member()
    {
        static const char* const directions[] = {"input", "output", "inout"};
        Json member = Json::object();
        if (below(200) == 0) {
            member["vlogMode"] = pick(badModes);
        } else if (chance(40)) {
            member["vlogMode"] = pick(goodModes);
        }
        member["direction"] = directions[below(3)];
        if (chance(25)) {
            member["associated"] = chance(50) ? Json(nullptr) : Json(below(3));
        }
        if (chance(25)) {
            member["qualifiers"] = chance(30) ? Json::array() : Json::array({chance(50), chance(50)});
        }
        return member;
    }

    std::mt19937 random;
};

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// The refusals of names and modes, each by a part of its problem text.
const std::vector<std::string> refusalKinds = {": cell \"", ": port \"", "expected a name", "cannot hold",
                                               "in any case"};

// The kind of a refusal, or nothing for any other fault.
std::string refusalKind(const std::string& line)
{
    for (const std::string& kind : refusalKinds) {
        if (line.find(kind) != std::string::npos) {
            return kind;
        }
    }
    return std::string();
}

constexpr std::uint32_t seed = 17;
constexpr int jobs = 300;
// The jobs are run in this many pieces, each a test of its own, which can run side by side.
constexpr int pieces = 10;

}  // namespace

// The generated jobs hold every word of the pool as a whole name in some job that the loader
// accepts, many accepted jobs, and refusals of every kind: the loader alone tells, in this process.
TEST(ToolEntityVerilog, TheGeneratedJobsHoldEveryNameAndEveryRefusal)
{
    JobGenerator generator(seed);
    int accepted = 0;
    int acceptedCells = 0;
    std::set<std::string> acceptedBareWords;
    std::map<std::string, int> refusals;
    for (int i = 0; i < jobs; ++i) {
        const JobGenerator::Generated generated = generator.next();
        try {
            JobLoader().loadText(generated.job.dump(), "job.json");
        } catch (const ToolError& fault) {
            ++refusals[refusalKind(fault.line())];
            continue;
        }
        ++accepted;
        acceptedCells += generated.cells;
        acceptedBareWords.insert(generated.bareWords.begin(), generated.bareWords.end());
    }
    int refused = 0;
    for (const auto& [kind, count] : refusals) {
        refused += count;
    }
    std::cout << "seed " << seed << ": " << accepted << " jobs accepted (" << acceptedCells << " cells), " << refused
              << " refused\n";
    EXPECT_GE(accepted, jobs / 3);
    EXPECT_GE(refused, jobs / 10);
    for (const std::string& kind : refusalKinds) {
        EXPECT_GT(refusals[kind], 0) << "no job was refused for: " << kind;
    }
    for (const std::string& word : nameWords) {
        EXPECT_EQ(acceptedBareWords.count(word), 1U) << "no accepted job holds the bare name \"" << word << "\"";
    }
}

// Every entity job that the tool accepts gives a file that Icarus Verilog compiles without a
// message; the jobs it refuses are refused at a name or a Verilog mode of a cell, and write nothing.
// Each piece runs every pieces-th job of the generated ones.
class EveryAcceptedJob : public ::testing::TestWithParam<int> {};

TEST_P(EveryAcceptedJob, Compiles)
{
    ASSERT_TRUE(iverilogFound(SCRIVIX_IVERILOG));
    JobGenerator generator(seed);
    int failures = 0;
    for (int i = 0; i < jobs && failures < 3; ++i) {
        const JobGenerator::Generated generated = generator.next();
        if (i % pieces != GetParam()) {
            continue;
        }
        const std::string job = generated.job.dump();
        TempDir dir;
        writeFile(dir.file("job.json"), job);
        const ToolRun run = ToolRun::of({"run", "job.json"}, dir.path());
        if (run.exitCode == ExitCodes::kFault) {
            EXPECT_NE(refusalKind(run.err), "") << "refused for another fault: " << run.err << job;
            EXPECT_EQ(run.err.rfind("scrivix: /entity/cells/", 0), 0U) << run.err << job;
            EXPECT_FALSE(fileExists(dir.file("e.v"))) << job;
            continue;
        }
        ASSERT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err << job;
        const std::string text = readFile(dir.file("e.v"));
        EXPECT_EQ(countOf(text, "\nendmodule\n"), static_cast<std::size_t>(generated.cells)) << job;
        const VerilogCompile result = VerilogCompile::of(SCRIVIX_IVERILOG, text);
        if (result.exitCode != 0 || !result.diagnostics.empty()) {
            ++failures;
            ADD_FAILURE() << "iverilog refuses the file of an accepted job (exit " << result.exitCode << "):\n"
                          << result.diagnostics << "job: " << job << "\nfile:\n"
                          << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ToolEntityVerilog, EveryAcceptedJob, ::testing::Range(0, pieces));

// A cell that is not a sized entity has no size parameter, yet a sized port of a range is declared
// "[size-1:0]": the tool keeps the writer's text, warns once per such cell with its pointer, and
// exits 0. Each case's file compiles exactly when the tool gives no warning.
TEST(ToolEntityVerilog, ACellThatUsesASizeItDoesNotDeclareIsWarnedOf)
{
    ASSERT_TRUE(iverilogFound(SCRIVIX_IVERILOG));
    struct Case {
        const char* name;
        const char* cells;
        std::string warnings;
    };
    const std::string sizeWithout = ", and the cell is not a sized entity: its module declares [size-1:0] without "
                                    "the size parameter, and does not compile as it stands\n";
    const std::vector<Case> cases = {
        {"sized port of a range", R"([{"name": "A", "ports": [{"name": "d", "msb": 7, "lsb": 0, "sized": true,
            "members": [{"direction": "input"}]}]}])",
         "scrivix: warning: /entity/cells/0: the port d is sized" + sizeWithout},
        {"two such ports of the second cell", R"([{"name": "A"}, {"name": "B", "ports": [
            {"name": "d", "msb": 3, "lsb": 0, "sized": true, "members": [{"direction": "input"}]},
            {"name": "q", "msb": 0, "lsb": -1, "sized": true, "members": [{"direction": "output"}]}]}])",
         "scrivix: warning: /entity/cells/1: the ports d, q are sized" + sizeWithout},
        {"one line per cell", R"([{"name": "A", "ports": [{"name": "d", "msb": 1, "lsb": 0, "sized": true,
            "members": [{}]}]}, {"name": "B", "ports": [{"name": "e", "msb": 1, "lsb": 0, "sized": true,
            "members": [{}]}]}])",
         "scrivix: warning: /entity/cells/0: the port d is sized" + sizeWithout +
             "scrivix: warning: /entity/cells/1: the port e is sized" + sizeWithout},
        {"a sized entity declares the parameter", R"([{"name": "A", "sizedEntity": true, "ports": [{"name": "d",
            "msb": 7, "lsb": 0, "sized": true, "members": [{"direction": "input"}]}]}])",
         ""},
        {"a sized scalar port has no range", R"([{"name": "A", "ports": [{"name": "d", "sized": true,
            "members": [{"direction": "input"}]}]}])",
         ""},
        {"a port of a numeric range", R"([{"name": "A", "ports": [{"name": "d", "msb": 7, "lsb": 0,
            "members": [{"direction": "input"}]}]}])",
         ""},
        {"a sized port that no port object declares", R"([{"name": "A", "ports": [{"name": "d", "msb": 7, "lsb": 0,
            "sized": true, "members": [null, {"associated": 0}, {"qualifiers": [false]}]}]}])",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.file("job.json"), std::string(R"({"entity": {"file": "e.v", "cells": )") + c.cells + "}}");
        const ToolRun run = ToolRun::of({"run", "job.json"}, dir.path());
        EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten);
        EXPECT_EQ(run.err, c.warnings);
        const VerilogCompile result = VerilogCompile::of(SCRIVIX_IVERILOG, readFile(dir.file("e.v")));
        EXPECT_EQ(result.exitCode == 0 && result.diagnostics.empty(), c.warnings.empty()) << result.diagnostics;
    }
}
