#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "PtfSyntax.h"

// The layout rules of a logical-part block: what its measuring pass counts of a column's texts, how
// wide that makes the column, how many blanks pad each entry of the header line and of the part rows,
// what a part row's generated name is, and which table cell shows which text. The writer's block
// layout lays a block out by these rules, and the command-line host's reader and job builder read a
// block and make the table that writes it again by them, so that each rule is spelled here alone.
//
// Lengths are counts of characters, of the caller's own integer type: the writer counts with the
// base library's strings and ints, the reader with long long. Texts are std::string_view. Nothing
// here allocates but the cell forms, which make a new cell.
namespace PtfLayout {

// The characters of the syntax's texts that the rules count.
inline constexpr std::size_t kOptionalMeasuredLength = std::char_traits<char>::length(PtfSyntax::kOptionalMeasured);
inline constexpr std::size_t kMeasuredCommentMarksLength =
    std::char_traits<char>::length(PtfSyntax::kMeasuredCommentMarks);
inline constexpr std::size_t kCommentOpenLength = std::char_traits<char>::length(PtfSyntax::kCommentOpen);

// --- The measuring pass ---

// A column is as wide as the widest of its measured texts plus the column's room: the width that
// one measured text of length characters asks for.
template <typename Length>
constexpr Length columnWidth(Length measured)
{
    return measured + static_cast<Length>(PtfSyntax::kColumnRoom);
}

// A column's width once one more text of length measured is measured in it.
template <typename Length>
constexpr Length widerWidth(Length width, Length measured)
{
    const Length asked = columnWidth(measured);
    return asked > width ? asked : width;
}

// A key property's name as the name row measures it: the name alone, or, for an optional key
// property, the name, "(OPT = " and its default ("%s(OPT = %s"). The lengths are of the cells as
// stored, quotes and all.
template <typename Length>
constexpr Length keyNameMeasure(Length name, bool optional, Length defaultValue)
{
    return optional ? name + static_cast<Length>(kOptionalMeasuredLength) + defaultValue : name;
}

// The last key cell of a part row as it is measured: the cell, "(~", the row's comment and ")"
// ("%s(~%s)"), also when the comment is empty and so not written. The comment is the one left after
// a comment that repeats the generated row name is cleared.
template <typename Length>
constexpr Length lastKeyMeasure(Length key, Length comment)
{
    return key + static_cast<Length>(kMeasuredCommentMarksLength) + comment;
}

// --- The generated row name ---

// A part row's generated name is the part name, "-" and the row's key cells joined by ",". A
// comment that equals it without regard to case repeats it: the writer clears such a comment.
inline constexpr char kRowNameOpen[] = "-";
inline constexpr char kRowNameJoin[] = ",";

// The generated name's length once one more key cell of length keyCell joins a name of
// lengthSoFar characters (the part name's before the first key cell): each key cell comes with
// one joining character.
template <typename Length>
constexpr Length rowNameLength(Length lengthSoFar, Length keyCell)
{
    static_assert(sizeof kRowNameOpen == 2 && sizeof kRowNameJoin == 2, "one joining character per key cell");
    return lengthSoFar + 1 + keyCell;
}

// Appends the generated name to name (empty at the start): partName, then, for each of the keys
// key cells, its joining character and keyCell(k) for k from 0. name is any text with append() for
// the pieces: the writer's base-library strings take characters, a std::string takes views too.
template <typename Text, typename Piece, typename KeyCell>
void appendRowName(Text& name, const Piece& partName, std::size_t keys, KeyCell&& keyCell)
{
    name.append(partName);
    for (std::size_t k = 0; k < keys; ++k) {
        name.append(k == 0 ? kRowNameOpen : kRowNameJoin);
        name.append(keyCell(k));
    }
}

// Whether comment repeats the generated name rowName: the two are equal without regard to the case
// of ASCII letters, as the base library compares them.
constexpr bool repeatsRowName(std::string_view comment, std::string_view rowName)
{
    if (comment.size() != rowName.size()) {
        return false;
    }
    for (std::size_t i = 0; i < comment.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(comment[i]) != lower(rowName[i])) {
            return false;
        }
    }
    return true;
}

// --- Padding ---

// The two ways an entry is padded with blanks before its delimiter (or what follows the section):
// - PastWidth, to one past its column's width: the header line's key entries, counted from the
//   first separation character through the optional mark; its injected entries, counted by the bare
//   name without the two separation characters (so that they run two characters wider than the
//   same column's entries in the part rows); and the last key entry of a part row, counted from its
//   first separation character through the comment (the closing pad);
// - ToWidth, to the width: a part row's other key entries and its injected entries, counted by the
//   text and its closing separation character (rowEntryLength).
// An entry as long as its padded length or longer gets no blank: a text longer than its column is
// written whole.
enum class Padding { PastWidth, ToWidth };

// The characters that an entry of a column of width takes with its blanks, when it fits.
template <typename Length>
constexpr Length paddedLength(Padding padding, Length width)
{
    return padding == Padding::PastWidth ? width + 1 : width;
}

// The blanks after an entry of length characters in a column of width.
template <typename Length>
constexpr Length blanksAfter(Padding padding, Length width, Length length)
{
    if (padding == Padding::PastWidth) {
        return length <= width ? width - length + 1 : 0;
    }
    return length < width ? width - length : 0;
}

// What the lines show of a width, the other way round. An entry followed by blanks pins its
// column's width...
template <typename Length>
constexpr Length widthPinnedBy(Padding padding, Length length, Length blanks)
{
    return length + blanks - paddedLength(padding, Length{0});
}

// ...and one without blanks only bounds it: its column is at most this wide.
template <typename Length>
constexpr Length widestWithoutBlanks(Padding padding, Length length)
{
    return length - paddedLength(padding, Length{0});
}

// What a part row's padding counts of its entries, sep being the separation character's length:
// a key entry before the last, or an injected entry, is padded from its opening separation
// character on, so the text and the closing one count...
template <typename Length>
constexpr Length rowEntryLength(Length text, Length sep)
{
    return text + sep;
}

// ...while the last key entry counts both separation characters and the key text, and then the
// comment with " (~" and ")" where the row writes one.
template <typename Length>
constexpr Length lastKeyEntryLength(Length key, Length sep)
{
    return sep + key + sep;
}

template <typename Length>
constexpr Length withComment(Length lastKeyEntry, Length comment)
{
    static_assert(sizeof PtfSyntax::kCommentClose == 1, "the comment closes with one character");
    return lastKeyEntry + static_cast<Length>(kCommentOpenLength) + comment + 1;
}

// --- Cell forms ---

// A key or injected cell, and the name and default cells of the header line, show stripped: of one
// pair of these quotes around them, in this order, the first and then the second. The comments, the
// additional names and values and the optional marks are shown as stored.
inline constexpr char kStrippedQuotes[2] = {'\'', '"'};

// Whether a pair of quote encloses text: two characters at least.
constexpr bool enclosedIn(std::string_view text, char quote)
{
    return text.size() >= 2 && text.front() == quote && text.back() == quote;
}

// The text that a cell shows.
constexpr std::string_view shownText(std::string_view cell)
{
    for (const char quote : kStrippedQuotes) {
        if (enclosedIn(cell, quote)) {
            cell = cell.substr(1, cell.size() - 2);
        }
    }
    return cell;
}

// So a text shows from itself when no pair of either quote encloses it, from itself in '"' always,
// and from that in "'" always: three cells, each two characters longer than the one before (the
// first missing for an enclosed text).

// The shortest cell that shows text.
inline std::string shortestCell(std::string_view text)
{
    const char inner = kStrippedQuotes[1];
    if (enclosedIn(text, kStrippedQuotes[0]) || enclosedIn(text, inner)) {
        return inner + std::string(text) + inner;
    }
    return std::string(text);
}

// The next longer cell that shows what cell shows; nothing after the longest.
inline std::optional<std::string> longerCell(std::string_view cell)
{
    const char outer = kStrippedQuotes[0];
    const char inner = kStrippedQuotes[1];
    if (enclosedIn(cell, outer)) {
        return std::nullopt;
    }
    if (enclosedIn(cell, inner)) {
        return outer + std::string(cell) + outer;
    }
    return inner + std::string(cell) + inner;
}

}  // namespace PtfLayout
