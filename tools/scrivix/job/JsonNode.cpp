#include "JsonNode.h"

#include <cstdint>
#include <limits>

#include "ToolError.h"

namespace scrivix::job {

using base::ToolError;

JsonNode::JsonNode(const Json& value, const std::string& sourceName, const std::set<std::string>& oversized)
    : JsonNode(value, Pointer(), sourceName, oversized)
{
}

JsonNode::JsonNode(const Json& value, Pointer pointer, const std::string& sourceName,
                   const std::set<std::string>& oversized)
    : value(&value), pointer(std::move(pointer)), sourceName(&sourceName), oversized(&oversized)
{
}

JsonNode JsonNode::child(const std::string& token, const Json& childValue) const
{
    return JsonNode(childValue, pointer / token, *sourceName, *oversized);
}

bool JsonNode::isNull() const { return value->is_null(); }

bool JsonNode::isString() const { return value->is_string(); }

bool JsonNode::isList() const { return value->is_array(); }

std::string JsonNode::text() const
{
    if (!value->is_string()) {
        fail("expected a string");
    }
    return value->get<std::string>();
}

bool JsonNode::flag() const
{
    if (!value->is_boolean()) {
        fail("expected true or false");
    }
    return value->get<bool>();
}

int JsonNode::integer() const
{
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    // The unsigned case comes first because nlohmann counts unsigned numbers as integers too, and
    // one of 2^63 or more would turn negative when read as int64_t. 2147483647 passes here,
    // 2147483648 fails.
    if (value->is_number_unsigned()) {
        if (value->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
            fail("integer out of the 32-bit range");
        }
        return static_cast<int>(value->get<std::uint64_t>());
    }
    if (value->is_number_integer()) {
        const std::int64_t number = value->get<std::int64_t>();
        if (number < low || number > high) {
            fail("integer out of the 32-bit range");
        }
        return static_cast<int>(number);
    }
    // A literal such as 99999999999999999999 arrives as a floating point number; its pointer in
    // oversized tells it from 1.5 or 1e3, which fall through to the plain type fault.
    if (value->is_number_float() && oversized->count(pointer.to_string()) != 0) {
        fail("integer out of the 32-bit range");
    }
    fail("expected an integer");
}

std::vector<JsonNode> JsonNode::items() const
{
    if (!value->is_array()) {
        fail("expected a list");
    }
    std::vector<JsonNode> result;
    result.reserve(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        result.push_back(child(std::to_string(i), (*value)[i]));
    }
    return result;
}

void JsonNode::expectObject(std::initializer_list<const char*> allowed) const
{
    if (!value->is_object()) {
        fail("expected an object");
    }
    for (const auto& member : value->items()) {
        bool known = false;
        for (const char* key : allowed) {
            known = known || member.key() == key;
        }
        if (!known) {
            // The fault is raised on the child, so that it names the key's own pointer and not the
            // object's.
            child(member.key(), member.value()).fail("unknown key");
        }
    }
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::members() const
{
    if (!value->is_object()) {
        fail("expected an object");
    }
    std::vector<std::pair<std::string, JsonNode>> result;
    for (const auto& member : value->items()) {
        result.emplace_back(member.key(), child(member.key(), member.value()));
    }
    return result;
}

std::optional<JsonNode> JsonNode::find(const char* key) const
{
    // nlohmann's find gives end() for a value that is no object, so without expectObject a list
    // would look like an object that lacks the key. A member holding null is found, so the Or
    // accessors fail on it instead of giving the fallback.
    const auto found = value->find(key);
    if (found == value->end()) {
        return std::nullopt;
    }
    return child(key, *found);
}

JsonNode JsonNode::require(const char* key) const
{
    const std::optional<JsonNode> found = find(key);
    if (!found) {
        fail(std::string("missing \"") + key + "\"");
    }
    return *found;
}

std::string JsonNode::textOr(const char* key, const std::string& fallback) const
{
    const std::optional<JsonNode> found = find(key);
    return found ? found->text() : fallback;
}

bool JsonNode::flagOr(const char* key, bool fallback) const
{
    const std::optional<JsonNode> found = find(key);
    return found ? found->flag() : fallback;
}

int JsonNode::integerOr(const char* key, int fallback) const
{
    const std::optional<JsonNode> found = find(key);
    return found ? found->integer() : fallback;
}

std::string JsonNode::place() const { return pointer.empty() ? *sourceName : pointer.to_string(); }

void JsonNode::fail(const std::string& problem) const { throw ToolError(place(), problem); }

}  // namespace scrivix::job
