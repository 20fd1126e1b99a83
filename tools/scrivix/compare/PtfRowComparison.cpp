/*
 * Pairs the part rows of two blocks by the keys both blocks hold, then compares the remaining
 * properties and the comment of each pair. The constructor gives every property name a number
 * common to both sides and sorts out which columns are shared keys; compare builds the key texts,
 * pairs the rows and walks them. For each row describeRow fills the change first, and listValues
 * or compareRow then adds what differs. The property lists and the counters are members reused
 * from row to row, even in const methods, so calls of compare on one object must not overlap.
 */
#include "PtfRowComparison.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "SequenceMatch.h"

namespace scrivix::compare {

using ptf::CellRows;
using ptf::PtfModel;

namespace {

// Cells of a row: the line that could not be split, the comment, then the key texts.
constexpr std::size_t kLineCell = 0;
constexpr std::size_t kCommentCell = 1;
constexpr std::size_t kFirstKeyCell = 2;

constexpr char kRowMark = 'r';
constexpr char kUnreadMark = 'u';

}  // namespace

PtfRowComparison::PtfRowComparison(const PtfModel::LogicalBlock& older, const PtfModel::LogicalBlock& newer,
                                   const match::SequenceMatch& keys, bool order)
    : order(order)
{
    olderSide.block = &older;
    newerSide.block = &newer;
    std::vector<bool> olderShared(older.keys.size(), false);
    std::vector<bool> newerShared(newer.keys.size(), false);
    // The two sharedKeys lists run parallel, in the older block's order. If older keys A, B, C
    // pair with newer keys C, A, the older side gets 0, 2 and the newer side 1, 0, so key texts
    // built from them can be compared.
    for (std::size_t i = 0; i < older.keys.size(); ++i) {
        const std::size_t j = keys.newerOf(i);
        if (j != match::SequenceMatch::kNone) {
            olderSide.sharedKeys.push_back(i);
            newerSide.sharedKeys.push_back(j);
            olderShared[i] = true;
            newerShared[j] = true;
        }
    }
    numberNames(olderSide, olderShared);
    numberNames(newerSide, newerShared);
    // Names of both sides must have their numbers before this point: these vectors are indexed by
    // name number, and a number given later would lie past their end.
    for (Side* side : {&olderSide, &newerSide}) {
        side->fixedCounts.assign(names.size(), 0);
        for (const Column& column : side->fixed) {
            ++side->fixedCounts[column.name];
        }
    }
    counts.assign(names.size(), 0);
}

std::uint32_t PtfRowComparison::nameNumber(std::string_view name)
{
    // The next free number is the count of names so far, so names[number] leads back to the name.
    // A name met before keeps its number, and emplace changes nothing.
    const auto [place, added] = numbers.emplace(name, static_cast<std::uint32_t>(names.size()));
    if (added) {
        names.push_back(name);
    }
    return place->second;
}

void PtfRowComparison::numberNames(Side& side, const std::vector<bool>& shared)
{
    const PtfModel::LogicalBlock& block = *side.block;
    std::unordered_map<std::uint32_t, std::uint32_t> seen;
    const auto addColumn = [&](std::string_view name, std::size_t cell) {
        const std::uint32_t number = nameNumber(name);
        // Occurrences count from 1 within one side, so a name that is both an own key and an
        // injected property gives two distinct columns, occurrences 1 and 2.
        side.fixed.push_back(Column{number, ++seen[number], cell});
    };
    for (std::size_t k = 0; k < block.keys.size(); ++k) {
        if (!shared[k]) {
            addColumn(block.keys[k].name, kFirstKeyCell + k);
        }
    }
    // The own keys are the first entries of fixed, so their count is also the place where the
    // comment belongs in a row's property list.
    side.ownKeys = side.fixed.size();
    for (std::size_t j = 0; j < block.injected.size(); ++j) {
        addColumn(block.injected[j], kFirstKeyCell + block.keys.size() + j);
    }
    // Kept parallel to block.additionalNames, so that an index from pairNames leads straight to
    // the name number.
    for (const std::string& name : block.additionalNames) {
        side.additional.push_back(nameNumber(name));
    }
}

bool PtfRowComparison::unread(const Side& side, std::size_t row)
{
    return !side.block->rows.cell(row, kLineCell).empty();
}

// A row's key as one text: a mark that tells a part row from a line that could not be split, then
// the line, or each key text that both blocks hold followed by a NUL, which no text holds. The keys
// of all rows lie together, so that pairing them reads a few bytes a row rather than the rows.
void PtfRowComparison::addKeyText(const Side& side, std::size_t row, KeyTexts& into)
{
    const CellRows& rows = side.block->rows;
    if (unread(side, row)) {
        into.bytes += kUnreadMark;
        into.bytes += rows.cell(row, kLineCell);
    } else {
        // The NUL after each text keeps the keys AB, C apart from A, BC. Without shared keys each
        // part row has the bare mark as its key, so the part rows all count as equal.
        into.bytes += kRowMark;
        for (const std::size_t key : side.sharedKeys) {
            into.bytes += rows.cell(row, kFirstKeyCell + key);
            into.bytes += '\0';
        }
    }
    into.ends.push_back(into.bytes.size());
}

std::string_view PtfRowComparison::KeyTexts::of(std::size_t row) const
{
    // With ends 5 and 9, row 1 is the 4 bytes from 5 on. The view holds only until bytes grows
    // again.
    const std::size_t start = row == 0 ? 0 : ends[row - 1];
    return std::string_view(bytes.data() + start, ends[row] - start);
}

void PtfRowComparison::compare(PtfChange& change, const PtfChangeSink& sink) const
{
    const std::size_t olderRows = olderSide.block->rows.rowCount();
    const std::size_t newerRows = newerSide.block->rows.rowCount();
    // Built inside the inner scope but kept outside it, so that the key texts and hashes are freed
    // before the walk. The equality function refers to them and must not be called after that
    // scope.
    std::optional<match::SequenceMatch> pairing;
    {
        KeyTexts olderKeys;
        KeyTexts newerKeys;
        std::vector<std::uint64_t> hashes;
        hashes.reserve(olderRows + newerRows);
        for (const auto& [side, keys] : {std::pair(&olderSide, &olderKeys), std::pair(&newerSide, &newerKeys)}) {
            const std::size_t count = side->block->rows.rowCount();
            keys->ends.reserve(count);
            for (std::size_t r = 0; r < count; ++r) {
                addKeyText(*side, r, *keys);
                hashes.push_back(std::hash<std::string_view>()(keys->of(r)));
            }
        }
        const auto keyOf = [&](std::size_t item) {
            return item < olderRows ? olderKeys.of(item) : newerKeys.of(item - olderRows);
        };
        pairing.emplace(olderRows, hashes, [&](std::size_t a, std::size_t b) { return keyOf(a) == keyOf(b); });
    }
    const match::SequenceMatch& rows = *pairing;
    // Left empty without order, so order has to be tested before moved[j] is read.
    const std::vector<bool> moved = order ? rows.movedNewer() : std::vector<bool>();
    rows.walk(
        [&](std::size_t j) {
            // Several changes may follow for one row, and they share what is set here. Rows are
            // numbered through both files, so with 10 older rows newer row 3 is item 13.
            describeRow(newerSide, j, olderRows + j, rows, change);
            const std::size_t i = rows.olderOf(j);
            if (i == match::SequenceMatch::kNone) {
                change.kind = PtfChange::Kind::Added;
                listValues(newerSide, j, change);
                sink(change);
                return;
            }
            if (order && moved[j]) {
                change.kind = PtfChange::Kind::Moved;
                sink(change);
            }
            compareRow(i, j, change, sink);
        },
        [&](std::size_t i) {
            describeRow(olderSide, i, i, rows, change);
            change.kind = PtfChange::Kind::Removed;
            listValues(olderSide, i, change);
            sink(change);
        });
}

void PtfRowComparison::describeRow(const Side& side, std::size_t row, std::size_t item,
                                   const match::SequenceMatch& rows, PtfChange& change) const
{
    const CellRows& cells = side.block->rows;
    change.item = PtfChange::Item::Row;
    change.name = std::string_view();
    change.oldText = std::string_view();
    change.newText = std::string_view();
    change.values.clear();
    change.row.clear();
    change.line.reset();
    if (unread(side, row)) {
        change.line = cells.cell(row, kLineCell);
    } else {
        for (const std::size_t key : side.sharedKeys) {
            change.row.push_back(cells.cell(row, kFirstKeyCell + key));
        }
    }
    change.occurrence = rows.occurrence(item);
    change.keyRepeated = rows.keyRepeated(item);
}

void PtfRowComparison::propertiesOf(const Side& side, std::size_t row, std::vector<Property>& into) const
{
    const PtfModel::LogicalBlock& block = *side.block;
    const CellRows& cells = block.rows;
    into.clear();
    for (const Column& column : side.fixed) {
        into.push_back(Property{column.name, column.occurrence, cells.cell(row, column.cell)});
    }
    // Occurrences of additional pairs go on after those of the fixed columns: if X is one fixed
    // column and the row adds X twice, the three get 1, 2 and 3.
    const PtfModel::Pairs& pairs = block.pairs[row];
    const std::size_t firstValue = kFirstKeyCell + block.keys.size() + block.injected.size();
    for (std::size_t p = 0; p < pairs.count; ++p) {
        const std::uint32_t name = side.additional[block.pairNames[pairs.first + p]];
        into.push_back(Property{name, side.fixedCounts[name] + ++counts[name], cells.cell(row, firstValue + p)});
    }
    // Counters must be zero again for the next row. Clearing just the names this row used costs
    // its pairs, not the whole list of names.
    for (std::size_t p = 0; p < pairs.count; ++p) {
        counts[side.additional[block.pairNames[pairs.first + p]]] = 0;
    }
}

// The key properties of this block alone come first, then the comment, as the line shows them.
void PtfRowComparison::listValues(const Side& side, std::size_t row, PtfChange& change) const
{
    if (unread(side, row)) {
        return;
    }
    // Borrowed as working space for either side; compareRow fills it anew before reading it.
    std::vector<Property>& properties = newerProperties;
    propertiesOf(side, row, properties);
    const std::string_view comment = side.block->rows.cell(row, kCommentCell);
    // The loop runs one step past the last property, because the comment may belong there: with
    // one own key and nothing after it, ownKeys and the size are both 1.
    for (std::size_t p = 0; p <= properties.size(); ++p) {
        if (p == side.ownKeys && !comment.empty()) {
            change.values.push_back(PtfChange::Value{std::string_view(), comment, true});
        }
        if (p < properties.size() && !properties[p].text.empty()) {
            change.values.push_back(PtfChange::Value{names[properties[p].name], properties[p].text, false});
        }
    }
}

// The changes in the order of the newer row, the comment after the key properties of the newer
// block alone; then the properties that only the older row shows.
void PtfRowComparison::compareRow(std::size_t olderRow, std::size_t newerRow, PtfChange& change,
                                  const PtfChangeSink& sink) const
{
    // Such a line pairs only with an equal line, its text being its key, so nothing is left to
    // compare.
    if (unread(olderSide, olderRow)) {
        return;
    }
    propertiesOf(olderSide, olderRow, olderProperties);
    propertiesOf(newerSide, newerRow, newerProperties);
    const std::string_view olderComment = olderSide.block->rows.cell(olderRow, kCommentCell);
    const std::string_view newerComment = newerSide.block->rows.cell(newerRow, kCommentCell);
    const auto commentAt = [&](std::size_t p) {
        // Each loop below calls this once for every p from 0 to the size of the newer list, so a
        // changed comment is reported exactly once.
        if (p == newerSide.ownKeys && olderComment != newerComment) {
            change.kind = PtfChange::Kind::CommentChanged;
            change.name = std::string_view();
            change.oldText = olderComment;
            change.newText = newerComment;
            sink(change);
        }
    };
    const std::vector<Property>& a = olderProperties;
    const std::vector<Property>& b = newerProperties;
    const bool sameOrder =
        a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Property& x, const Property& y) {
            return x.name == y.name && x.occurrence == y.occurrence;
        });
    // With the same columns in the same order, position alone pairs the properties, and the
    // sorting below is spared.
    if (sameOrder) {
        for (std::size_t p = 0; p <= b.size(); ++p) {
            commentAt(p);
            if (p < b.size() && a[p].text != b[p].text) {
                emitChanged(b[p].name, a[p].text, b[p].text, change, sink);
            }
        }
        return;
    }
    // Indices are sorted rather than the properties, because the last loop needs the older row's
    // order. Name and occurrence together are unique within a row, so the search finds at most one
    // match.
    std::vector<std::size_t> byName(a.size());
    for (std::size_t p = 0; p < a.size(); ++p) {
        byName[p] = p;
    }
    const auto before = [&](const Property& x, const Property& y) {
        return x.name != y.name ? x.name < y.name : x.occurrence < y.occurrence;
    };
    std::sort(byName.begin(), byName.end(), [&](std::size_t x, std::size_t y) { return before(a[x], a[y]); });
    std::vector<bool> paired(a.size(), false);
    for (std::size_t p = 0; p <= b.size(); ++p) {
        commentAt(p);
        if (p == b.size()) {
            break;
        }
        const auto found = std::lower_bound(byName.begin(), byName.end(), b[p],
                                            [&](std::size_t x, const Property& y) { return before(a[x], y); });
        // A property that the older row lacks counts as empty: nothing against 5 is reported as a
        // change from empty to 5, nothing against an empty text not at all.
        std::string_view oldText;
        if (found != byName.end() && a[*found].name == b[p].name && a[*found].occurrence == b[p].occurrence) {
            oldText = a[*found].text;
            // Marked even if the texts are equal, or the loop below would report the property as
            // gone.
            paired[*found] = true;
        }
        if (oldText != b[p].text) {
            emitChanged(b[p].name, oldText, b[p].text, change, sink);
        }
    }
    for (std::size_t p = 0; p < a.size(); ++p) {
        if (!paired[p] && !a[p].text.empty()) {
            emitChanged(a[p].name, a[p].text, std::string_view(), change, sink);
        }
    }
}

void PtfRowComparison::emitChanged(std::uint32_t name, std::string_view oldText, std::string_view newText,
                                   PtfChange& change, const PtfChangeSink& sink) const
{
    // The row's keys and occurrence stay as describeRow set them; only the fields that differ
    // between changes of one row are written.
    change.kind = PtfChange::Kind::Changed;
    change.name = names[name];
    change.oldText = oldText;
    change.newText = newText;
    sink(change);
}

}  // namespace scrivix::compare
