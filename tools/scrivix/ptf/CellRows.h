#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrivix::ptf {

// The part rows of a table as the reader keeps them: the bytes of every cell in one buffer and, for
// each cell, where they lie, so that millions of cells are a few allocations rather than a string
// each. A row's cells are those added after it was started; a cell beyond a row's last reads as
// empty. Rows may be started in any order (a row read late keeps its place). Rows read in pieces at
// once are joined by keeping each piece's buffers as they are (a segment each), so that a join
// copies nothing. Where the rows view a text (viewText), a cell that lies in it is kept as its place
// there, not copied.
class CellRows {
public:
    void reserve(std::size_t rows, std::size_t cells, std::size_t bytes);
    // Cells added from now on that lie in text are kept as places in it: text must outlive the rows
    // and every copy of them.
    void viewText(std::string_view text);
    // A new row at the end, whose cells addCell then adds.
    void addRow();
    // Starts an existing row anew, without cells; addCell then adds its cells.
    void restartRow(std::size_t row);
    void addCell(std::string_view text);
    // Moves every row of other, in order, onto the end of these rows.
    void append(CellRows&& other);

    std::size_t rowCount() const;
    // The bytes of the cells' texts, all rows together (those set again counted once more).
    std::size_t textBytes() const;
    std::size_t cellCount(std::size_t row) const;
    std::string_view cell(std::size_t row, std::size_t column) const;
    // Replaces the text of a cell that the row holds.
    void setCell(std::size_t row, std::size_t column, std::string_view text);

private:
    struct RowPlace {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    // Where a cell's text lies, in one word: whether in the text viewed (the top bit), its size (the
    // next kSizeBits bits; 0 an empty cell) and its offset there or in the segment's bytes (the low
    // kOffsetBits bits). A cell too large or too far for them has the largest size and, for its
    // offset, the index of its place among the segment's far places.
    struct Place {
        std::uint64_t bits = 0;
    };
    struct FarPlace {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        bool inText = false;
    };
    static constexpr int kOffsetBits = 40;
    static constexpr int kSizeBits = 23;
    static constexpr std::uint64_t kInText = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kFarSize = (std::uint64_t{1} << kSizeBits) - 1;
    static constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;

    struct Segment {
        std::string bytes;
        std::vector<FarPlace> farPlaces;
        std::size_t cellBytes = 0;  // of all cells added, kept or viewed
        std::vector<Place> cellPlaces;
        std::vector<RowPlace> rowPlaces;
        std::size_t firstRow = 0;  // of all rows
    };

    // The index of the segment that holds the row, whose index becomes the row's in it.
    std::size_t segmentOf(std::size_t& row) const;
    Segment& lastSegment();

    Place placeOf(Segment& segment, std::string_view text);
    static Place placeAt(Segment& segment, std::uint64_t offset, std::uint64_t size, bool inText);
    std::string_view textAt(const Segment& segment, Place place) const;

    std::vector<Segment> segments;
    std::string_view viewed;
    std::size_t current = 0;  // the segment and its row that addCell adds to
    std::size_t currentRow = 0;
};

}  // namespace scrivix::ptf
