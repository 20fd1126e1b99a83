/*
 * Turns the head rows and the column ranges of a plain-layout table into names for its columns.
 * The constructor does all the work: it makes counts and first columns from the ranges, reads
 * names, marks and filler lengths by position, and sends the names through uniqueName, which keeps
 * one set of taken names for all sections. addColumn then fills two parallel lists, so header()[i]
 * names the column whose cells stand at layoutColumns()[i]. The accessors return references into
 * the object, which must outlive their use.
 */
#include "NamedForm.h"

#include <algorithm>
#include <limits>

#include "PtfLayout.h"

namespace scrivix::job {

namespace {

constexpr std::size_t kUnreadColumn = 0;
constexpr std::size_t kCommentLayoutColumn = 1;
constexpr std::size_t kFirstPropertyColumn = 2;

// A width as the job holds it; one that no job's width reaches is kept above them.
int widthOf(long long width) { return static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max())); }

// Both ends count: a range of 2 to 4 gives 4 - 2 + 1 = 3. The long long keeps the subtraction from
// overflowing an int.
std::size_t countOf(const std::optional<Job::ColumnRange>& range)
{
    return range ? static_cast<std::size_t>(static_cast<long long>(range->end) - range->start + 1) : 0;
}

bool outside(const std::optional<Job::ColumnRange>& range) { return range && range->end < 0; }

// A row or cell past the end reads as empty, so short head rows need no checks in the constructor.
// The result may refer into rows and must not outlive them.
const std::string& cellOf(const Job::Rows& rows, std::size_t row, std::size_t column)
{
    static const std::string empty;
    return row < rows.size() && column < rows[row].size() ? rows[row][column] : empty;
}

}  // namespace

NamedForm::NamedForm(const Job::LogicalPart& part, const Job::Rows& head, bool lineTexts)
{
    const std::size_t keys = countOf(part.keyColumns);
    const std::size_t injected = countOf(part.injectedColumns);
    const std::size_t additional = countOf(part.additionalColumns);
    const std::size_t firstInjected = kFirstPropertyColumn + keys;
    const std::size_t firstAdditional = firstInjected + injected;
    const auto property = [&](std::size_t column, const std::string& shown, const char* section, std::size_t i) {
        Job::NamedProperty named;
        const std::string& cell = cellOf(head, 0, column);
        named.column = uniqueName(shown, std::string("(") + section + " " + std::to_string(i + 1) + ")");
        // Of two key cells "A" the second becomes "A (2)" with the name "A". An empty first key
        // cell becomes "(key 1)" with a name that is set but empty, so the empty cell can be
        // written back.
        if (named.column != cell) {
            named.name = cell;
        }
        return named;
    };
    if (outside(part.keyColumns)) {
        named.keysOutside = part.keyColumns;
    } else {
        for (std::size_t k = 0; k < keys; ++k) {
            const std::size_t column = kFirstPropertyColumn + k;
            Job::NamedProperty key =
                property(column, std::string(PtfLayout::shownText(cellOf(head, 0, column))), "key", k);
            // Row 1 counts as a default only beside a mark in row 2; NamedTable::headerRows writes
            // the two back on the same condition.
            if (!cellOf(head, 2, column).empty()) {
                key.mark = cellOf(head, 2, column);
                key.defaultValue = cellOf(head, 1, column);
            }
            named.keys.push_back(std::move(key));
        }
    }
    // The filler row: a cell of "-" measures as wide as the column is; a row without one measures the
    // last key column as an empty cell with an empty comment does.
    if (head.size() > 3 && !named.keys.empty()) {
        for (std::size_t k = 0; k < keys; ++k) {
            const auto length = static_cast<long long>(cellOf(head, 3, kFirstPropertyColumn + k).size());
            if (length > 0) {
                const bool last = k + 1 == keys;
                named.keys[k].width =
                    widthOf(PtfLayout::columnWidth(last ? PtfLayout::lastKeyMeasure(length, 0LL) : length));
            }
        }
        // One width must be set, since NamedTable writes the filler row only when some key has
        // one; without it the part rows would start a row earlier.
        if (std::none_of(named.keys.begin(), named.keys.end(),
                         [](const Job::NamedProperty& key) { return key.width.has_value(); })) {
            named.keys.back().width = widthOf(PtfLayout::columnWidth(PtfLayout::lastKeyMeasure(0LL, 0LL)));
        }
    }
    if (outside(part.injectedColumns)) {
        named.injectedOutside = part.injectedColumns;
    } else {
        for (std::size_t j = 0; j < injected; ++j) {
            const std::size_t column = firstInjected + j;
            Job::NamedProperty value =
                property(column, std::string(PtfLayout::shownText(cellOf(head, 0, column))), "injected", j);
            const auto filler = static_cast<long long>(cellOf(head, 1, column).size());
            if (filler > 0) {
                value.width = widthOf(PtfLayout::columnWidth(filler));
            }
            named.injected.push_back(std::move(value));
        }
    }
    // These cells are taken raw, without shownText, so they get a separate name only when empty or
    // already taken.
    for (std::size_t a = 0; a < additional; ++a) {
        const std::size_t column = firstAdditional + a;
        named.additional.push_back(property(column, cellOf(head, 0, column), "additional", a));
    }
    // The properties have chosen first: beside a key named "comment" this column becomes "comment
    // (2)".
    named.comment = uniqueName(kCommentColumn, kCommentColumn);
    if (lineTexts) {
        named.line = uniqueName(kLineColumn, kLineColumn);
    }

    // The comments move behind the keys here: two keys and one injected column give the layout
    // columns 2, 3, 1, 4.
    for (std::size_t k = 0; k < named.keys.size(); ++k) {
        addColumn(named.keys[k].column, kFirstPropertyColumn + k);
    }
    addColumn(*named.comment, kCommentLayoutColumn);
    for (std::size_t j = 0; j < named.injected.size(); ++j) {
        addColumn(named.injected[j].column, firstInjected + j);
    }
    for (std::size_t a = 0; a < named.additional.size(); ++a) {
        addColumn(named.additional[a].column, firstAdditional + a);
    }
    if (named.line) {
        addColumn(*named.line, kUnreadColumn);
    }
}

const Job::NamedColumns& NamedForm::columns() const { return named; }

const std::vector<std::string>& NamedForm::header() const { return names; }

const std::vector<std::size_t>& NamedForm::layoutColumns() const { return layout; }

// The wanted name where it is free and not empty, else the fallback; either with " (2)", " (3)", ...
// where that is taken too.
std::string NamedForm::uniqueName(const std::string& wanted, const std::string& fallback)
{
    const std::string base = wanted.empty() ? fallback : wanted;
    std::string name = base;
    for (std::size_t n = 2; taken.count(name) != 0; ++n) {
        name = base + " (" + std::to_string(n) + ")";
    }
    taken.insert(name);
    return name;
}

void NamedForm::addColumn(const std::string& name, std::size_t layoutColumn)
{
    names.push_back(name);
    layout.push_back(layoutColumn);
}

}  // namespace scrivix::job
