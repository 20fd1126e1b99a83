#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "JsonDocument.h"

namespace scrivix::job {

// Parses a job's JSON text into a document that keeps the order of object members, refusing what
// the job format refuses beyond JSON itself: duplicate keys, NUL in strings or keys, and nesting
// deeper than kMaxDepth. The text is checked for UTF-8 first. Faults are thrown as ToolError: faults
// of the text name NAME:LINE:COLUMN, faults of a value its JSON pointer. An object of n members is
// read in time n log n, and the document, whole or in part, goes without allocating (JsonDocument).
class StrictJsonReader {
public:
    using Json = JsonDocument::Json;
    using Pointer = Json::json_pointer;

    static constexpr std::size_t kMaxDepth = 64;

    explicit StrictJsonReader(std::string sourceName);

    JsonDocument read(const std::string& text);
    // The pointers of integer literals too large for 64 bits, which the document holds as floating
    // point numbers: they are integers all the same, only out of range.
    const std::set<std::string>& oversizedIntegers() const;

private:
    class Builder;

    std::string sourceName;
    std::set<std::string> oversized;
};

}  // namespace scrivix::job
