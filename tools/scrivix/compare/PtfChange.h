#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace scrivix::compare {

// One difference in meaning between two part table files, as PtfComparison finds it. Its texts are
// those the files show, viewed in the two models compared: they last as long as the models.
struct PtfChange {
    enum class Item {
        Part,        // a logical-part block, or a default part block (defaultPart)
        Global,      // a global property: name, and its value in oldText and newText
        Key,         // a key property of the header: name
        Injected,    // an injected property of the header: name
        Additional,  // an additional property name that the part rows use: name
        Row,         // a part row: row and occurrence, or line
    };
    enum class Kind {
        Added,
        Removed,
        Moved,            // only when the order is compared
        Changed,          // a global property's value, a row's property (name): oldText to newText
        MadeOptional,     // a key property, with its default (defaultValue)
        MadeNotOptional,  // a key property
        DefaultChanged,   // the default of a key property that stays optional: oldText to newText
        CommentChanged,   // a part row's comment: oldText to newText
    };

    // A property of a part row that is added or removed, or its comment (comment, without property).
    struct Value {
        std::string_view property;
        std::string_view text;
        bool comment = false;
    };

    std::string_view part;
    bool defaultPart = false;
    Item item = Item::Part;
    Kind kind = Kind::Added;
    std::string_view name;
    // A part row: the texts of the key properties that both files hold, in the older file's order;
    // its number among the rows of those keys, from 1; and whether either file holds more than one
    // row of those keys. A line that could not be split into a part row is named by its text (line)
    // instead; it is only added or removed.
    std::vector<std::string_view> row;
    std::size_t occurrence = 0;
    bool keyRepeated = false;
    std::optional<std::string_view> line;
    std::string_view oldText;
    std::string_view newText;
    // A key property added or removed: whether it is optional, and its default; made optional: its
    // default.
    bool optional = false;
    std::string_view defaultValue;
    // A part row added or removed: the comment and the properties that it holds, not empty, in the
    // order of the row.
    std::vector<Value> values;
};

// What receives the changes of a comparison, one at a time.
using PtfChangeSink = std::function<void(const PtfChange&)>;

}  // namespace scrivix::compare
