#include "JsonDocument.h"

#include <utility>

namespace scrivix::job {

JsonDocument::JsonDocument(Json&& value) noexcept : value(std::move(value)) {}

JsonDocument::JsonDocument(JsonDocument&& other) noexcept : value(std::move(other.value)) {}

JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept
{
    if (this != &other) {
        dismantle(value);
        value = std::move(other.value);
    }
    return *this;
}

JsonDocument::~JsonDocument() { dismantle(value); }

JsonDocument::Json& JsonDocument::root() { return value; }

const JsonDocument::Json& JsonDocument::root() const { return value; }

// Clearing a container destroys its values, which are scalars or empty containers by then: neither
// allocates on its way out.
void JsonDocument::dismantle(Json& value) noexcept
{
    if (value.is_array()) {
        Json::array_t& array = value.get_ref<Json::array_t&>();
        for (Json& element : array) {
            dismantle(element);
        }
        array.clear();
    } else if (value.is_object()) {
        Json::object_t& object = value.get_ref<Json::object_t&>();
        for (auto& member : object) {
            dismantle(member.second);
        }
        object.clear();
    }
}

}  // namespace scrivix::job
