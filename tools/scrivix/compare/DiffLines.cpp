/*
 * Turns one PtfChange into one line of output, either for people (text) or as JSON (json). Both
 * choose the fields by the item first and then by the kind of change, and share the words of
 * kindWord and itemWord. The text form is held together by a few separators, so each text from the
 * files passes through shownText or shownName, which quote it where it could be taken for part of
 * the line. The JSON form takes the texts as they are and leaves the escaping to the library.
 */
#include "DiffLines.h"

#include <nlohmann/json.hpp>

namespace scrivix::compare {

namespace {

using Item = PtfChange::Item;
using Kind = PtfChange::Kind;

// The pieces that part the fields of a line: a text holding one is quoted.
constexpr std::string_view kFieldEnd = ": ";
constexpr std::string_view kArrow = " -> ";
constexpr std::string_view kListNext = ", ";
constexpr std::string_view kKeyJoin = "|";
constexpr std::string_view kOccurrence = " #";
constexpr std::string_view kCommentWord = "comment";

// A JSON string literal: quotes, backslashes and control characters come out escaped, so the
// result stays on one line. The library throws on text that is not valid UTF-8.
std::string quoted(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

// True for a text that would be unclear unquoted: an empty one or an outer space would go unseen,
// a leading quote would look like quoting, and a leading # like the number of a row without keys.
bool misreadable(std::string_view text)
{
    if (text.empty() || text.front() == ' ' || text.back() == ' ' || text.front() == '"' || text.front() == '#') {
        return true;
    }
    for (const char c : text) {
        // The cast matters where char is signed: bytes of UTF-8 letters would be negative there,
        // and each such text would be quoted.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return true;
        }
    }
    // The pieces count with their spaces: "a: b" is quoted, "a:b" is not, while a "|" counts
    // anywhere.
    for (const std::string_view piece : {kFieldEnd, kArrow, kListNext, kKeyJoin, kOccurrence}) {
        if (text.find(piece) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

const char* kindWord(Kind kind)
{
    switch (kind) {
    case Kind::Added:
        return "added";
    case Kind::Removed:
        return "removed";
    case Kind::Moved:
        return "moved";
    case Kind::Changed:
        return "changed";
    case Kind::MadeOptional:
        return "made optional";
    case Kind::MadeNotOptional:
        return "made not optional";
    case Kind::DefaultChanged:
        return "default changed";
    case Kind::CommentChanged:
        return "comment changed";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn of a kind left out.
    return "";
}

const char* itemWord(Item item)
{
    switch (item) {
    case Item::Part:
        return "part";
    case Item::Global:
        return "global";
    case Item::Key:
        return "key";
    case Item::Injected:
        return "injected";
    case Item::Additional:
        return "additional";
    case Item::Row:
        return "row";
    }
    return "";
}

}  // namespace

std::string DiffLines::shownText(std::string_view text) { return misreadable(text) ? quoted(text) : std::string(text); }

// Stricter than shownText, because a name is followed by a space and then a word or value. A
// property that is itself called comment is quoted, which keeps it apart from the comment of a
// row.
std::string DiffLines::shownName(std::string_view text)
{
    return misreadable(text) || text.find(' ') != std::string_view::npos || text == kCommentWord ? quoted(text)
                                                                                                 : std::string(text);
}

// Starts with the part, then the item, then what happened. A changed value in a row with the keys
// A and B reads, after the part: row A|B: Qty 1 -> 2.
std::string DiffLines::text(const PtfChange& change)
{
    std::string line = shownText(change.part) + std::string(kFieldEnd);
    const std::string word = kindWord(change.kind);
    switch (change.item) {
    case Item::Part:
        return line + (change.defaultPart ? "default part " : "part ") + word;
    case Item::Global:
        line += "global " + shownName(change.name);
        // The arrow already says that the value changed, so the word is left out.
        if (change.kind == Kind::Changed) {
            return line + std::string(kFieldEnd) + oldToNew(change);
        }
        line += " " + word;
        if (change.kind == Kind::Added) {
            return line + std::string(kFieldEnd) + shownText(change.newText);
        }
        // A moved property ends at the word, as it has no value to tell.
        return change.kind == Kind::Removed ? line + std::string(kFieldEnd) + shownText(change.oldText) : line;
    case Item::Key:
        line += "key " + shownName(change.name);
        if (change.kind == Kind::DefaultChanged) {
            return line + " default" + std::string(kFieldEnd) + oldToNew(change);
        }
        line += " " + word;
        // An empty default is not mentioned here, whereas json writes it as an empty string.
        if (change.kind == Kind::MadeOptional) {
            return change.defaultValue.empty()
                       ? line
                       : line + std::string(kListNext) + "default " + shownText(change.defaultValue);
        }
        return change.kind == Kind::Added || change.kind == Kind::Removed ? line + keyHeading(change) : line;
    case Item::Injected:
    case Item::Additional:
        return line + itemWord(change.item) + " " + shownName(change.name) + " " + word;
    case Item::Row:
        line += rowLabel(change);
        if (change.kind == Kind::Changed) {
            return line + std::string(kFieldEnd) + shownName(change.name) + " " + oldToNew(change);
        }
        if (change.kind == Kind::CommentChanged) {
            return line + std::string(kFieldEnd) + std::string(kCommentWord) + " " + oldToNew(change);
        }
        line += " " + word;
        return change.kind == Kind::Moved ? line : line + values(change);
    }
    return line;
}

// Names the row in one of three ways: by its line text if that is set, by its number alone if it
// has no keys (row #3), or else by its keys, with the number added only where the keys repeat (row
// A|B #2).
std::string DiffLines::rowLabel(const PtfChange& change)
{
    if (change.line) {
        return "line " + shownText(*change.line);
    }
    std::string label = "row ";
    if (change.row.empty()) {
        return label + "#" + std::to_string(change.occurrence);
    }
    // Each key is quoted by itself, so a "|" inside a value is not taken for the join: the keys
    // A|B and C give row "A|B"|C.
    for (std::size_t k = 0; k < change.row.size(); ++k) {
        label += (k > 0 ? std::string(kKeyJoin) : std::string()) + shownName(change.row[k]);
    }
    return change.keyRepeated ? label + std::string(kOccurrence) + std::to_string(change.occurrence) : label;
}

std::string DiffLines::values(const PtfChange& change)
{
    std::string list;
    for (const PtfChange::Value& value : change.values) {
        // The empty list marks the first value, which takes the colon; later ones take a comma, as
        // in ": Qty 2, comment spare". Without values the result is empty and the line ends at its
        // word.
        list += list.empty() ? std::string(kFieldEnd) : std::string(kListNext);
        list += (value.comment ? std::string(kCommentWord) : shownName(value.property)) + " " + shownText(value.text);
    }
    return list;
}

// Empty for a key that is not optional; otherwise ": optional", or ": optional, default 5" with a
// default of 5.
std::string DiffLines::keyHeading(const PtfChange& change)
{
    if (!change.optional) {
        return std::string();
    }
    std::string heading = std::string(kFieldEnd) + "optional";
    return change.defaultValue.empty() ? heading
                                       : heading + std::string(kListNext) + "default " + shownText(change.defaultValue);
}

// An empty side shows as a pair of quotes, so a value filled in for the first time reads "" -> 5.
std::string DiffLines::oldToNew(const PtfChange& change)
{
    return shownText(change.oldText) + std::string(kArrow) + shownText(change.newText);
}

// The ordered type keeps the fields in the order they are set here; the plain one would sort them
// by name. Without an indent, dump gives a single line.
std::string DiffLines::json(const PtfChange& change)
{
    nlohmann::ordered_json line;
    line["part"] = std::string(change.part);
    line["defaultPart"] = change.defaultPart;
    line["item"] = itemWord(change.item);
    line["change"] = kindWord(change.kind);
    const auto text = [](std::string_view view) { return std::string(view); };
    switch (change.item) {
    case Item::Part:
        break;
    case Item::Global:
        line["name"] = text(change.name);
        // An added property has no old value, a removed one no new value, and a moved one neither.
        if (change.kind != Kind::Added && change.kind != Kind::Moved) {
            line["old"] = text(change.oldText);
        }
        if (change.kind != Kind::Removed && change.kind != Kind::Moved) {
            line["new"] = text(change.newText);
        }
        break;
    case Item::Key:
        line["name"] = text(change.name);
        // Both fields are written even for a key that is not optional, where the text line leaves
        // them out.
        if (change.kind == Kind::Added || change.kind == Kind::Removed) {
            line["optional"] = change.optional;
            line["default"] = text(change.defaultValue);
        } else if (change.kind == Kind::MadeOptional) {
            line["default"] = text(change.defaultValue);
        } else if (change.kind == Kind::DefaultChanged) {
            line["old"] = text(change.oldText);
            line["new"] = text(change.newText);
        }
        break;
    case Item::Injected:
    case Item::Additional:
        line["name"] = text(change.name);
        break;
    case Item::Row:
        if (change.line) {
            line["line"] = text(*change.line);
        } else {
            line["row"] = nlohmann::ordered_json::array();
            for (const std::string_view key : change.row) {
                line["row"].push_back(text(key));
            }
        }
        // Written for each row change, while the text shows it only for repeated keys or a row
        // without keys.
        line["occurrence"] = change.occurrence;
        if (change.kind == Kind::Changed) {
            line["property"] = text(change.name);
        }
        if (change.kind == Kind::Changed || change.kind == Kind::CommentChanged) {
            line["old"] = text(change.oldText);
            line["new"] = text(change.newText);
        }
        if (change.kind == Kind::Added || change.kind == Kind::Removed) {
            line["values"] = nlohmann::ordered_json::array();
            for (const PtfChange::Value& value : change.values) {
                nlohmann::ordered_json entry;
                // A comment gets a field of its own, so it can't be confused with a property of
                // that name.
                if (value.comment) {
                    entry["comment"] = text(value.text);
                } else {
                    entry["property"] = text(value.property);
                    entry["value"] = text(value.text);
                }
                line["values"].push_back(std::move(entry));
            }
        }
        break;
    }
    return line.dump();
}

}  // namespace scrivix::compare
