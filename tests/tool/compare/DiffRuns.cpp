#include "DiffRuns.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ExitCodes.h"
#include "PartTableFiles.h"

using scrivix::cli::ExitCodes;

Json baseJob()
{
    return Json::parse(R"({"partTable": {"file": "parts.ptf", "logicalParts": [
        {"name": "RES_0402", "globalProperties": [["CLASS", "DISCRETE"], ["PINCOUNT", "2"]],
         "keyColumns": [2, 3], "injectedColumns": [4, 5], "additionalColumns": [6, 7],
         "table": [["", "", "VALUE", "TOL", "PART_NUMBER", "JEDEC_TYPE", "DESCR", "SUPPLIER"],
                   ["", "", "", "5%", "", "", "", ""],
                   ["", "", "", "O", "", "", "", ""],
                   ["", "", "10K", "1%", "R-0001", "R0402", "THIN FILM", ""],
                   ["", "", "22K", "5%", "R-0002", "R0402", "", "S1"],
                   ["", "pull-up", "4.7K", "5%", "R-0003", "R0402", "", ""]]},
        {"name": "DRV", "keyColumns": [2, 3], "injectedColumns": [4, 4],
         "table": [["", "", "PACK", "SPEED", "PN"], ["", "", "", "", ""], ["", "", "", "o", ""],
                   ["", "", "SOIC", "FAST", "X-11"], ["", "", "QFN", "SLOW", "X-12"]]}]}})");
}

Json defaultJob()
{
    return Json::parse(R"({"templates": {"ZNT/Ptf/PtfProperty": [
        {"name": "KIND", "value": "IC", "context": "1"}, {"name": "CODE", "value": "", "context": "0"},
        {"name": "BODY", "value": "DIP", "context": "3"}, {"name": "RATING", "value": "", "context": "2"}]},
        "partTable": {"file": "parts.ptf", "defaultPartNames": [["NAME"], ["ABC", "x"], ["DEF", "x"]]}})");
}

std::string written(const TempDir& dir, const std::string& folder, const Json& job)
{
    std::filesystem::create_directories(dir.file(folder));
    writePartTableFiles(job, dir.file(folder));
    return dir.file(folder + "/" + job["partTable"]["file"].get<std::string>());
}

ToolRun diffInProcess(const std::string& older, const std::string& newer, bool order, bool json)
{
    std::vector<std::string> args = {"diff", older, newer};
    if (order) {
        args.push_back("--order");
    }
    if (json) {
        args.push_back("--json");
    }
    return ToolRun::inProcess(args);
}

std::string showInProcess(const std::string& file)
{
    const ToolRun show = ToolRun::inProcess({"show", file});
    EXPECT_EQ(show.exitCode, ExitCodes::kShown) << show.err;
    return show.out;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

Json& part(Json& job, std::size_t index) { return job["partTable"]["logicalParts"][index]; }
Json& table(Json& job, std::size_t index) { return part(job, index)["table"]; }
