/*
 * Holds two example jobs and the CSV tables of the first as constants, and hands each job out in
 * two forms. The files to write keep the paths relative, so that they work inside the folder; the
 * JSON to run has the folder put before its paths by placedIn. The tables must be on disk before
 * that JSON runs, since it names them by path.
 */
#include "DemoJob.h"

#include <nlohmann/json.hpp>

namespace scrivix::cli {

namespace {

// The logical parts' tables, each a named table as `scrivix read` writes one, in the job's folder.
const char* const kResistorsTable = "tables/1-RES_0402.csv";
// The columns follow RES_0402 in the job: keys, comment, injected, then additional properties.
// Each row has all seven fields, empty ones included, and the comment of the 22K row is quoted
// because it holds a comma.
const char* const kResistors = "VALUE,TOL,comment,PART_NUMBER,JEDEC_TYPE,DESCR,SUPPLIER\r\n"
                               "10K,1%,,R-0001,R0402,THIN FILM,\r\n"
                               "22K,5%,\"res_0402-22k,5%\",R-0002,R0402,,S1\r\n"
                               "4.7K,5%,pull-up,R-0003,R0402,,\r\n";
const char* const kDriversTable = "tables/2-DRV.csv";
const char* const kDrivers = "PACK,SPEED,comment,PN\r\n"
                             "SOIC,FAST,,X-11\r\n"
                             "QFN,SLOW,,X-12\r\n";

// The "table" values repeat kResistorsTable and kDriversTable as literal text; change them
// together, or the job names a table that is not written.
const char* const kLogicalPartsJob = R"json({
  "partTable": {
    "file": "logical-parts.ptf",
    "overwrite": true,
    "logicalParts": [
      {
        "name": "RES_0402",
        "globalProperties": [["CLASS", "DISCRETE"], ["PINCOUNT", "2"]],
        "keyProperties": ["VALUE", {"column": "TOL", "mark": "O", "default": "5%"}],
        "commentColumn": "comment",
        "injectedProperties": ["PART_NUMBER", "JEDEC_TYPE"],
        "additionalProperties": ["DESCR", "SUPPLIER"],
        "table": "tables/1-RES_0402.csv"
      },
      {
        "name": "DRV",
        "keyProperties": ["PACK", {"column": "SPEED", "mark": "o"}],
        "commentColumn": "comment",
        "injectedProperties": ["PN"],
        "table": "tables/2-DRV.csv"
      }
    ]
  },
  "importProfile": {
    "file": "import-profile.txt",
    "overwrite": true,
    "startRowNumber": "2",
    "startAfter": "1",
    "startRowString": "Pin",
    "endBefore": "0",
    "endRowCondition": "Contains",
    "endRowString": "END",
    "textDelimiters": ",",
    "otherDelimiter": ";",
    "textQualifier": "'",
    "treatConsecutiveAsOne": true,
    "generateSymbol": true,
    "setFirstRowAsHeader": true,
    "pinNumAsPinName": false,
    "colTranslations": [["Pin Number", "Number"], ["Signal", "Name"]]
  },
  "entity": {
    "file": "entity.v",
    "overwrite": true,
    "cells": [
      {
        "name": "COUNTER",
        "ports": [
          {"name": "CLK", "members": [{"direction": "input"}]},
          {"name": "Q", "msb": 7, "lsb": 0, "members": [{"vlogMode": "OUTPUT", "direction": "output"}]},
          {"name": "D", "msb": 3, "lsb": 0, "members": [{"direction": "input"}, {"vlogMode": "Input"}]}
        ]
      },
      {
        "name": "BUF8",
        "sizedEntity": true,
        "ports": [
          {"name": "A", "msb": 7, "lsb": 0, "sized": true, "members": [{"vlogMode": "INPUT"}]},
          {"name": "Y", "msb": 7, "lsb": 0, "sized": true,
           "members": [{"vlogMode": "OUTPUT", "direction": "output"}]},
          {"name": "OE", "members": [{"direction": "input"}]}
        ]
      }
    ]
  }
})json";

// Its output has another name than the first job's part table, as both overwrite in the same
// folder. It has no logical parts and so needs no tables.
const char* const kDefaultPartJob = R"json({
  "templates": {
    "ZNT/Ptf/PtfProperty": [
      {"name": "KIND", "value": "IC", "context": "1"},
      {"name": "CODE", "value": "", "context": "0"},
      {"name": "BODY", "value": "DIP", "context": "3"},
      {"name": "RATING", "value": "", "context": "2"},
      {"name": "MEMO", "value": "x", "context": "7"},
      {"name": "SPEED", "value": "FAST", "context": "0"},
      {"name": "LOC", "value": "", "context": "1"}
    ]
  },
  "partTable": {
    "file": "default-part.ptf",
    "overwrite": true,
    "defaultPartNames": ["ABC"]
  }
})json";

// Every path of the job, its sections' files and its tables, moved into folder: the job that the
// demo runs from anywhere. (The folder's own job.json runs inside the folder.)
std::string placedIn(const std::string& folder, const std::string& json)
{
    // The root already ends in a slash: "/" gives "/entity.v", while "out" gives "out/entity.v".
    const std::string separator = folder == "/" ? "" : "/";
    // The ordered type keeps the keys in the order they are written above.
    nlohmann::ordered_json job = nlohmann::ordered_json::parse(json);
    // A section that is present must have "file" as a string, or get throws. Sections that a job
    // lacks are skipped, since indexing them would add them to the job.
    for (const char* section : {"partTable", "importProfile", "entity"}) {
        if (job.contains(section)) {
            job[section]["file"] = folder + separator + job[section]["file"].get<std::string>();
        }
    }
    // The second job has a part table without logicalParts, hence both tests. Each logical part
    // listed must have a "table" string.
    if (job.contains("partTable") && job["partTable"].contains("logicalParts")) {
        for (nlohmann::ordered_json& part : job["partTable"]["logicalParts"]) {
            part["table"] = folder + separator + part["table"].get<std::string>();
        }
    }
    return job.dump(2);
}

}  // namespace

std::vector<DemoJobText> demoJobTexts(const std::string& givenFolder)
{
    std::string folder = givenFolder.empty() ? "." : givenFolder;
    // Trailing slashes go, but a lone "/" stays: "out//" becomes "out". DemoCommand::run trims its
    // folder by the same rule, and the two must agree, because it writes the tables where the
    // paths made here look for them.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    // The two job files have different names, so the second does not replace the first in the
    // shared folder.
    return {DemoJobText{"bundled job 1 (logical parts, import profile, entity)",
                        placedIn(folder, kLogicalPartsJob),
                        {DemoFile{"job.json", std::string(kLogicalPartsJob) + "\n"},
                         DemoFile{kResistorsTable, kResistors}, DemoFile{kDriversTable, kDrivers}}},
            DemoJobText{"bundled job 2 (default part)",
                        placedIn(folder, kDefaultPartJob),
                        {DemoFile{"default-part-job.json", std::string(kDefaultPartJob) + "\n"}}}};
}

}  // namespace scrivix::cli
