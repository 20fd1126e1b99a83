#pragma once

#include <nlohmann/json.hpp>

namespace scrivix::job {

// A JSON document that is taken apart without allocating when it goes. The document type's own
// destructor moves the values of a container onto a stack that it allocates first, and a
// destructor that meets no memory ends the program; here every container is emptied from the
// deepest level up before that, so that each one the destructor meets is empty. The recursion is as
// deep as the document's nesting, which the job reader bounds.
class JsonDocument {
public:
    using Json = nlohmann::ordered_json;

    JsonDocument() = default;
    explicit JsonDocument(Json&& value) noexcept;
    JsonDocument(JsonDocument&& other) noexcept;
    JsonDocument& operator=(JsonDocument&& other) noexcept;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;
    ~JsonDocument();

    Json& root();
    const Json& root() const;

    // Empties every container of value, the deepest first, and then value itself.
    static void dismantle(Json& value) noexcept;

private:
    Json value;
};

}  // namespace scrivix::job
