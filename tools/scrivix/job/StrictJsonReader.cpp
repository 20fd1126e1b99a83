#include "StrictJsonReader.h"

#include <utility>

#include "TextPosition.h"
#include "ToolError.h"
#include "Utf8.h"

namespace scrivix::job {

using base::TextPosition;
using base::ToolError;

namespace {

// nlohmann reports a literal without fraction or exponent as a float only when it does not fit 64
// bits, so this test on the literal finds the oversized integers.
bool looksLikeInteger(const std::string& literal) { return literal.find_first_of(".eE") == std::string::npos; }

bool holdsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// nlohmann's message without its exception tag, its own position and the echo of the text read,
// which may hold line breaks or raw bytes.
std::string syntaxProblem(const std::string& message)
{
    std::string problem = message;
    if (problem.compare(0, 16, "[json.exception.") == 0 && problem.find("] ") != std::string::npos) {
        problem.erase(0, problem.find("] ") + 2);
    }
    const std::size_t column = problem.find("column ");
    if (column != std::string::npos) {
        const std::size_t colon = problem.find(": ", column);
        if (colon != std::string::npos) {
            problem.erase(0, colon + 2);
        }
    }
    const std::size_t echo = problem.find("; last read:");
    if (echo != std::string::npos) {
        problem.erase(echo);
    }
    return "not JSON: " + problem;
}

}  // namespace

// The SAX handler: builds the document while it keeps the path to the value being read.
//
// The members of an object are gathered in a list of their own while it is read and become the
// object when it closes, in one step: the object's own insertion searches its keys (n² for n
// members), and the object's list, whose keys cannot be moved, copies every value read so far,
// subtrees and all, each time it grows. A document read in part, when a fault or a failed
// allocation ends the reading, is taken apart without allocating as the whole one is.
class StrictJsonReader::Builder : public nlohmann::json_sax<Json> {
public:
    Builder(const std::string& text, const std::string& sourceName, std::set<std::string>& oversized)
        : text(text), sourceName(sourceName), oversized(oversized)
    {
        // The frames never move: each container's place, in its parent, stays where it is.
        frames.reserve(kMaxDepth);
    }

    ~Builder() override
    {
        for (Frame& frame : frames) {
            for (auto& member : frame.members) {
                JsonDocument::dismantle(member.second);
            }
        }
    }

    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool value) override { return add(Json(value)); }
    bool number_integer(number_integer_t value) override { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(Json(value)); }

    bool number_float(number_float_t value, const string_t& literal) override
    {
        // The pointer must be taken before add: in a list the next index is the list's size, which
        // add raises by one.
        if (looksLikeInteger(literal)) {
            oversized.insert(nextPointer().to_string());
        }
        return add(Json(value));
    }

    bool string(string_t& value) override
    {
        if (holdsNul(value)) {
            return fail(nextPointer(), "NUL character in a string");
        }
        return add(Json(std::move(value)));
    }

    bool binary(binary_t& /*value*/) override { return fail(nextPointer(), "binary values are not JSON"); }

    bool start_object(std::size_t /*elements*/) override { return open(Json::object()); }
    bool start_array(std::size_t /*elements*/) override { return open(Json::array()); }

    bool key(string_t& name) override
    {
        Frame& frame = frames.back();
        frame.key = name;
        if (holdsNul(name)) {
            return fail(containerPointer(), "NUL character in a key");
        }
        // Without this set the second value would silently replace the first, since insert assigns
        // through operator[]. frame.key is already set, so nextPointer names the repeated key.
        if (!frame.keys.insert(name).second) {
            return fail(nextPointer(), "duplicate key");
        }
        return true;
    }

    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& exception) override
    {
        const std::size_t offset = position > 0 ? position - 1 : 0;
        problem.emplace(TextPosition::of(text, offset, base::byteOrderMarkLength(text)).in(sourceName),
                        syntaxProblem(exception.what()));
        return false;
    }

    JsonDocument& document() { return root; }
    const std::optional<ToolError>& fault() const { return problem; }

private:
    struct Frame {
        Json* value;
        std::string token;  // this container's reference token in its parent
        std::set<std::string> keys;
        std::string key;                                    // the key of the member being read
        std::vector<std::pair<std::string, Json>> members;  // an object's, until it closes
    };

    Pointer containerPointer() const
    {
        Pointer pointer;
        // Frame 0 is the root, which has no token. In {"a":[1,{"b":2}]} the frames at the value 2
        // hold "", "a" and "1", giving /a/1, and nextPointer adds b.
        for (std::size_t i = 1; i < frames.size(); ++i) {
            pointer /= frames[i].token;
        }
        return pointer;
    }

    // The pointer of the value that the next event gives.
    Pointer nextPointer() const
    {
        if (frames.empty()) {
            return Pointer();
        }
        return containerPointer() / nextToken();
    }

    std::string nextToken() const
    {
        const Frame& frame = frames.back();
        return frame.value->is_object() ? frame.key : std::to_string(frame.value->size());
    }

    std::string placeOf(const Pointer& pointer) const { return pointer.empty() ? sourceName : pointer.to_string(); }

    bool fail(const Pointer& pointer, const std::string& what)
    {
        problem.emplace(placeOf(pointer), what);
        return false;
    }

    Json* insert(Json&& value)
    {
        if (frames.empty()) {
            root = JsonDocument(std::move(value));
            return &root.root();
        }
        Frame& frame = frames.back();
        if (frame.value->is_object()) {
            frame.members.emplace_back(frame.key, std::move(value));
            return &frame.members.back().second;
        }
        frame.value->push_back(std::move(value));
        return &frame.value->back();
    }

    bool add(Json&& value)
    {
        insert(std::move(value));
        return true;
    }

    bool open(Json&& container)
    {
        if (frames.size() >= kMaxDepth) {
            return fail(nextPointer(), "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        const std::string token = frames.empty() ? std::string() : nextToken();
        Json* value = insert(std::move(container));
        frames.push_back(Frame{value, token, {}, {}, {}});
        return true;
    }

    // An object takes its members, whose keys are all new (key() refuses one twice), in their
    // order; its list is made to their number first and then takes each by a move.
    bool close()
    {
        Frame& frame = frames.back();
        if (frame.value->is_object()) {
            Json::object_t object;
            object.reserve(frame.members.size());
            for (auto& [name, member] : frame.members) {
                object.Container::emplace_back(std::move(name), std::move(member));
            }
            frame.members.clear();
            frame.value->get_ref<Json::object_t&>().swap(object);
        }
        frames.pop_back();
        return true;
    }

    const std::string& text;
    const std::string& sourceName;
    std::set<std::string>& oversized;
    JsonDocument root;
    std::vector<Frame> frames;
    std::optional<ToolError> problem;
};

StrictJsonReader::StrictJsonReader(std::string sourceName) : sourceName(std::move(sourceName)) {}

JsonDocument StrictJsonReader::read(const std::string& text)
{
    oversized.clear();
    const base::Utf8Fault check = base::firstUtf8Fault(text);
    if (check.kind == base::Utf8Fault::Kind::InvalidUtf8) {
        throw ToolError(TextPosition::of(text, check.offset, base::byteOrderMarkLength(text)).in(sourceName),
                        "invalid UTF-8");
    }
    Builder builder(text, sourceName, oversized);
    const bool parsed = Json::sax_parse(text, &builder, Json::input_format_t::json, true, false);
    if (builder.fault()) {
        throw *builder.fault();
    }
    if (!parsed) {
        throw ToolError(sourceName, "not JSON");
    }
    return std::move(builder.document());
}

const std::set<std::string>& StrictJsonReader::oversizedIntegers() const { return oversized; }

}  // namespace scrivix::job
