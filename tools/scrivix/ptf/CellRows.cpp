/*
 * Stores rows of text cells as packed places instead of one string per cell. A row is begun or
 * restarted, cells are added to that current row, and reading a cell unpacks its place into a
 * view. Text inside the viewed text is kept as an offset into it, so that text must stay alive and
 * unmoved; other text is copied into the bytes of its segment. Appending takes over the other
 * object's segments whole and renumbers their first rows.
 */
#include "CellRows.h"

#include <utility>

namespace scrivix::ptf {

CellRows::Segment& CellRows::lastSegment()
{
    if (segments.empty()) {
        segments.emplace_back();
    }
    return segments.back();
}

// Rows read in pieces make a few segments at most, so they are looked at from the last.
std::size_t CellRows::segmentOf(std::size_t& row) const
{
    // Changes row to its number within the segment found: with segments starting at rows 0 and
    // 100, row 130 becomes row 30 of segment 1. Segment 0 is the answer when no later one fits, so
    // its start is not tested.
    for (std::size_t s = segments.size(); s-- > 1;) {
        if (row >= segments[s].firstRow) {
            row -= segments[s].firstRow;
            return s;
        }
    }
    return 0;
}

void CellRows::reserve(std::size_t rows, std::size_t cells, std::size_t byteCount)
{
    Segment& segment = lastSegment();
    segment.rowPlaces.reserve(segment.rowPlaces.size() + rows);
    segment.cellPlaces.reserve(segment.cellPlaces.size() + cells);
    segment.bytes.reserve(segment.bytes.size() + byteCount);
}

// Stored places are offsets from the start of this text, so it has to be set before the cells that
// lie in it are added, and not changed to another text afterwards.
void CellRows::viewText(std::string_view text) { viewed = text; }

// A cell in the text viewed is its place there; any other is copied into the segment's bytes.
CellRows::Place CellRows::placeOf(Segment& segment, std::string_view text)
{
    segment.cellBytes += text.size();
    if (!text.empty() && text.data() >= viewed.data() && text.data() + text.size() <= viewed.data() + viewed.size()) {
        return placeAt(segment, static_cast<std::uint64_t>(text.data() - viewed.data()), text.size(), true);
    }
    // The offset is the size before the append. An offset stays right when the bytes grow and
    // move, whereas a view handed out earlier may not.
    const Place place = placeAt(segment, segment.bytes.size(), text.size(), false);
    segment.bytes.append(text);
    return place;
}

CellRows::Place CellRows::placeAt(Segment& segment, std::uint64_t offset, std::uint64_t size, bool inText)
{
    // A size field equal to kFarSize marks a far place, so a text of exactly that size goes there
    // too. The offset bits then hold an index into farPlaces.
    if (size < kFarSize && offset <= kOffsetMask) {
        return Place{(inText ? kInText : 0) | (size << kOffsetBits) | offset};
    }
    segment.farPlaces.push_back(FarPlace{offset, size, inText});
    return Place{(kFarSize << kOffsetBits) | (segment.farPlaces.size() - 1)};
}

std::string_view CellRows::textAt(const Segment& segment, Place place) const
{
    std::uint64_t offset = place.bits & kOffsetMask;
    std::uint64_t size = (place.bits >> kOffsetBits) & kFarSize;
    bool inText = (place.bits & kInText) != 0;
    if (size == kFarSize) {
        const FarPlace& far = segment.farPlaces[offset];
        offset = far.offset;
        size = far.size;
        inText = far.inText;
    }
    return std::string_view((inText ? viewed.data() : segment.bytes.data()) + offset, size);
}

void CellRows::addRow()
{
    Segment& segment = lastSegment();
    segment.rowPlaces.push_back(RowPlace{segment.cellPlaces.size(), 0});
    // Kept as indexes, since growing vectors would invalidate pointers.
    current = segments.size() - 1;
    currentRow = segment.rowPlaces.size() - 1;
}

void CellRows::restartRow(std::size_t row)
{
    current = segmentOf(row);
    Segment& segment = segments[current];
    // The row starts over, empty, at the end of cellPlaces, because the cells of a row must lie
    // side by side. Its former cells stay stored but are no longer reached.
    segment.rowPlaces[row] = RowPlace{segment.cellPlaces.size(), 0};
    currentRow = row;
}

void CellRows::addCell(std::string_view text)
{
    Segment& segment = segments[current];
    // Goes to the end of cellPlaces, so a row can take cells only until another row of its segment
    // gets some.
    segment.cellPlaces.push_back(placeOf(segment, text));
    ++segment.rowPlaces[currentRow].count;
}

void CellRows::append(CellRows&& other)
{
    // The other's offsets are read against this object's text from now on, so where both view a
    // text it must be the same one.
    if (viewed.empty()) {
        viewed = other.viewed;
    }
    std::size_t first = rowCount();
    for (Segment& segment : other.segments) {
        if (segment.rowPlaces.empty()) {
            continue;
        }
        segment.firstRow = first;
        first += segment.rowPlaces.size();
        segments.push_back(std::move(segment));
    }
    other = CellRows();
}

std::size_t CellRows::rowCount() const
{
    return segments.empty() ? 0 : segments.back().firstRow + segments.back().rowPlaces.size();
}

std::size_t CellRows::textBytes() const
{
    std::size_t bytes = 0;
    for (const Segment& segment : segments) {
        bytes += segment.cellBytes;
    }
    return bytes;
}

std::size_t CellRows::cellCount(std::size_t row) const
{
    const Segment& segment = segments[segmentOf(row)];
    return segment.rowPlaces[row].count;
}

std::string_view CellRows::cell(std::size_t row, std::size_t column) const
{
    const Segment& segment = segments[segmentOf(row)];
    const RowPlace& place = segment.rowPlaces[row];
    // A column past the row's end reads as empty, but the row itself must exist.
    if (column >= place.count) {
        return std::string_view();
    }
    return textAt(segment, segment.cellPlaces[place.first + column]);
}

void CellRows::setCell(std::size_t row, std::size_t column, std::string_view text)
{
    Segment& segment = segments[segmentOf(row)];
    // Replaces a cell the row already has; it does not widen the row.
    segment.cellPlaces[segment.rowPlaces[row].first + column] = placeOf(segment, text);
}

}  // namespace scrivix::ptf
