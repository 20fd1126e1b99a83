#pragma once

#include <string>

#include <nlohmann/json.hpp>

// Runs the part-table section of a job whose file names are relative (RandomPtfJob's, or a test's
// own) in this process, its files written into folder, which must exist. A writer's failure or a
// fault of the job throws std::runtime_error with the messages.
void writePartTableFiles(nlohmann::ordered_json job, const std::string& folder);
