/*
 * Holds two jobs as JSON text and adapts them to the folder the caller names. The built-in texts
 * carry bare file names; demoJobTexts tidies the folder, and placedIn parses each text, puts the
 * folder before the file names and writes the JSON out again. The result is therefore ordinary job
 * text, which a caller loads like any other.
 */
#include "DemoJob.h"

#include <nlohmann/json.hpp>

namespace scrivix::cli {

namespace {

// Counted from 0, the column pairs of RES_0402 line up with the first table row: 2 and 3 are VALUE
// and TOL, 4 and 5 PART_NUMBER and JEDEC_TYPE, 6 and 7 DESCR and SUPPLIER. Its firstPartRow 3,
// counted the same way, is the 10K row. DRV leaves out firstPartRow and additionalColumns, and has
// rows of unequal length, one of them empty. A change to the columns of a table must be matched in
// these numbers.
const char* const kLogicalPartsJob = R"json({
  "partTable": {
    "file": "logical-parts.ptf",
    "logicalParts": [
      {
        "name": "RES_0402",
        "globalProperties": [["CLASS", "DISCRETE"], ["PINCOUNT", "2"]],
        "keyColumns": [2, 3],
        "injectedColumns": [4, 5],
        "additionalColumns": [6, 7],
        "firstPartRow": 3,
        "table": [
          ["", "", "VALUE", "TOL", "PART_NUMBER", "JEDEC_TYPE", "DESCR", "SUPPLIER"],
          ["", "", "", "5%"],
          ["", "", "", "O"],
          ["", "", "10K", "1%", "R-0001", "R0402", "THIN FILM", ""],
          ["", "res_0402-22k,5%", "22K", "5%", "R-0002", "R0402", "", "S1"],
          ["", "pull-up", "4.7K", "5%", "R-0003", "R0402", "", ""]
        ]
      },
      {
        "name": "DRV",
        "keyColumns": [2, 3],
        "injectedColumns": [4, 4],
        "table": [
          ["", "", "PACK", "SPEED", "PN"],
          [],
          ["", "", "", "o"],
          ["", "", "SOIC", "FAST", "X-11"],
          ["", "", "QFN", "SLOW", "X-12"]
        ]
      }
    ]
  },
  "importProfile": {
    "file": "import-profile.txt",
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
    "cells": [
      {
        "name": "COUNTER",
        "ports": [
          {"name": "CLK", "members": [{"direction": "input"}]},
          {"name": "Q", "msb": 7, "lsb": 0, "members": [{"vlogMode": "OUTPUT", "direction": "output"}]},
          {"name": "D", "msb": 3, "lsb": 0, "sized": true,
           "members": [{"direction": "input"}, {"vlogMode": "Input"}]}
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

// The contexts "0" and "1" each occur with a filled and with an empty value, "2" only with an
// empty one, "3" and "7" only with a filled one.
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
    "defaultPartNames": ["ABC"]
  }
})json";

// Every section's file moved into folder, and overwriting allowed.
std::string placedIn(const std::string& folder, const std::string& json)
{
    // The ordered form keeps the keys in the order of the text; plain nlohmann::json would sort
    // them by name.
    nlohmann::ordered_json job = nlohmann::ordered_json::parse(json);
    // A new section that writes a file must be added to this list, or its file stays outside the
    // folder and without overwrite. Sections that a job lacks are skipped, as two of them are for
    // the second job.
    for (const char* section : {"partTable", "importProfile", "entity"}) {
        if (job.contains(section)) {
            // The root already ends in a slash: "/" gives "/entity.v", while "out" gives
            // "out/entity.v".
            const std::string separator = folder == "/" ? "" : "/";
            job[section]["file"] = folder + separator + job[section]["file"].get<std::string>();
            job[section]["overwrite"] = true;
        }
    }
    return job.dump(2);
}

}  // namespace

std::vector<DemoJobText> demoJobTexts(const std::string& givenFolder)
{
    std::string folder = givenFolder.empty() ? "." : givenFolder;
    // "out//" becomes "out"; the size check keeps "/" from being cut down to nothing.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    return {DemoJobText{"bundled job 1 (logical parts, import profile, entity)", placedIn(folder, kLogicalPartsJob)},
            DemoJobText{"bundled job 2 (default part)", placedIn(folder, kDefaultPartJob)}};
}

}  // namespace scrivix::cli
