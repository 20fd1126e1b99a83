#pragma once

#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "StrictJsonReader.h"

namespace scrivix::job {

// One value of a job document with its JSON pointer, read with the job format's type rules.
// Every accessor throws ToolError naming the pointer when the value is not of the type asked for.
class JsonNode {
public:
    using Json = StrictJsonReader::Json;
    using Pointer = StrictJsonReader::Pointer;

    // sourceName stands for the root's place; oversized are the pointers of integer literals
    // beyond 64 bits (StrictJsonReader::oversizedIntegers).
    JsonNode(const Json& value, const std::string& sourceName, const std::set<std::string>& oversized);

    bool isNull() const;
    bool isString() const;
    bool isList() const;
    std::string text() const;
    bool flag() const;
    int integer() const;
    std::vector<JsonNode> items() const;
    // An object whose keys are all among allowed; the first other key is the fault.
    void expectObject(std::initializer_list<const char*> allowed) const;
    // The members of an object, in their order.
    std::vector<std::pair<std::string, JsonNode>> members() const;

    // A member of an object that expectObject has passed: absent gives nothing.
    std::optional<JsonNode> find(const char* key) const;
    JsonNode require(const char* key) const;
    std::string textOr(const char* key, const std::string& fallback) const;
    bool flagOr(const char* key, bool fallback) const;
    int integerOr(const char* key, int fallback) const;

    std::string place() const;
    [[noreturn]] void fail(const std::string& problem) const;

private:
    JsonNode(const Json& value, Pointer pointer, const std::string& sourceName, const std::set<std::string>& oversized);
    JsonNode child(const std::string& token, const Json& value) const;

    const Json* value;
    Pointer pointer;
    const std::string* sourceName;
    const std::set<std::string>* oversized;
};

}  // namespace scrivix::job
