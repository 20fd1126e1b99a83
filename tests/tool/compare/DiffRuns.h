#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "ToolRun.h"

// What the tests of `scrivix diff` and `scrivix show` share: the jobs their cases start from, the
// files those jobs write, and the two commands run in this process.

using Json = nlohmann::ordered_json;

// Two logical parts: RES_0402 with global properties, an optional key property with a default,
// injected and additional properties and a comment; DRV with an optional key property without one.
Json baseJob();
// A default part block for each name, from one property template.
Json defaultJob();

// The file that a job writes, in a folder of its own below dir.
std::string written(const TempDir& dir, const std::string& folder, const Json& job);

// A logical part of a job and its table.
Json& part(Json& job, std::size_t index);
Json& table(Json& job, std::size_t index);

// `scrivix diff` in this process (ToolRun::inProcess).
ToolRun diffInProcess(const std::string& older, const std::string& newer, bool order = false, bool json = false);
// `scrivix show` in this process, which must succeed.
std::string showInProcess(const std::string& file);

// The lines, each ended by a line feed.
std::string joined(const std::vector<std::string>& lines);
