#include "LBTableEx.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "LBString.h"

namespace {

// A growable array of trivially copyable elements, grown to at least twice its room. Its storage
// holds Tail elements more than its room, which may be read, never written.
template <typename T, std::size_t Tail = 0>
class PodArray {
    static_assert(std::is_trivially_copyable<T>::value, "the elements are moved as bytes");

public:
    PodArray() = default;
    PodArray(const PodArray& other)
    {
        if (other.count > 0) {
            reallocate(other.count);
            std::memcpy(items, other.items, other.count * sizeof(T));
            count = other.count;
        }
    }
    PodArray(PodArray&& other) noexcept : items(other.items), count(other.count), room(other.room)
    {
        other.items = nullptr;
        other.count = 0;
        other.room = 0;
    }
    PodArray& operator=(PodArray other) noexcept
    {
        std::swap(items, other.items);
        std::swap(count, other.count);
        std::swap(room, other.room);
        return *this;
    }
    ~PodArray() { ::operator delete(items); }

    T* data() { return items; }
    const T* data() const { return items; }
    std::size_t size() const { return count; }
    T& operator[](std::size_t index) { return items[index]; }
    const T& operator[](std::size_t index) const { return items[index]; }
    T& back() { return items[count - 1]; }

    void reserve(std::size_t wanted)
    {
        if (wanted > room) {
            reallocate(wanted);
        }
    }
    // Appends n elements, left as they are, and returns the first of them.
    T* extend(std::size_t n)
    {
        if (n > room - count) {
            grow(n);
        }
        T* first = items + count;
        count += n;
        return first;
    }
    void push_back(const T& value) { *extend(1) = value; }
    // Whether n more elements fit without growing; extendWithin appends them then.
    bool fits(std::size_t n) const { return n <= room - count; }
    std::size_t spare() const { return room - count; }
    // The array becomes n elements long, within its room.
    void resizeWithin(std::size_t n) { count = n; }
    T* extendWithin(std::size_t n)
    {
        T* first = items + count;
        count += n;
        return first;
    }
    void pop_back() { --count; }

private:
    // Room for n more elements: at least twice the room there was.
    void grow(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T) / 2 - count) {
            throw std::length_error("LBTableEx: table too large");
        }
        reallocate(std::max({count + n, 2 * room, std::size_t{16}}));
    }

    void reallocate(std::size_t wanted)
    {
        if (wanted > std::numeric_limits<std::size_t>::max() / sizeof(T) - Tail) {
            throw std::length_error("LBTableEx: table too large");
        }
        T* grown = static_cast<T*>(::operator new((wanted + Tail) * sizeof(T)));
        if (count > 0) {
            std::memcpy(static_cast<void*>(grown), items, count * sizeof(T));
        }
        ::operator delete(items);
        items = grown;
        room = wanted;
    }

    T* items = nullptr;
    std::size_t count = 0;
    std::size_t room = 0;
};

constexpr std::uint32_t countDiffers = 0x80000000u;
constexpr std::uint32_t sizeBits = 0x7FFFFFFFu;
static_assert(sizeBits == LBTableEx::longestCell, "a cell's size fits in the bits of its place");

// A row's cells: the places first .. first + count - 1 of its block, always next to each other.
struct RowPlace {
    std::uint32_t firstCell;
    std::uint32_t cellCount;
};

// Rows are added to a block while its cells and bytes stay below these, and a new block is started
// beyond them; a cell stored again with setCell may fill a block up to what 32 bits can address.
constexpr std::size_t blockBytesForNewRows = std::size_t{1} << 31;
constexpr std::size_t blockCellsForNewRows = std::size_t{1} << 30;
constexpr std::size_t mostBlockBytes = 0xFFFFFFFFu;
constexpr std::size_t mostBlockCells = 0xFFFFFFFFu;

// The bytes of a text before its first NUL, and whether they are all ASCII.
struct CellScan {
    std::size_t size;
    bool ascii;
};

CellScan scanCell(const char* text, std::size_t byteLength)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    std::uint64_t seen = 0;
    std::size_t at = 0;
    for (; byteLength - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + at, sizeof word);
        if (((word - ones) & ~word & highBits) != 0) {
            break;  // a NUL among these eight: found byte by byte below
        }
        seen |= word;
    }
    bool ascii = (seen & highBits) == 0;
    for (; at < byteLength; ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == 0) {
            break;
        }
        ascii = ascii && byte < 0x80;
    }
    return CellScan{at, ascii};
}

}  // namespace

struct LBTableEx::Block {
    unsigned int firstRow = 0;  // the table's number of the block's first row
    // A short cell is read by one copy of LBString::paddedCopy bytes, whatever its size.
    PodArray<char, LBString::paddedCopy> bytes;
    PodArray<CellPlace> cells;
    PodArray<RowPlace> rows;

    // Makes the row's cells the last places of the block, so that it can get more.
    inline void moveCellsToEnd(RowPlace& row)
    {
        if (row.firstCell + static_cast<std::size_t>(row.cellCount) == cells.size()) {
            return;
        }
        if (cells.size() + row.cellCount > mostBlockCells) {
            throw std::length_error("LBTableEx: too many cells in one block");
        }
        const std::size_t first = cells.size();
        CellPlace* moved = cells.extend(row.cellCount);
        std::memcpy(moved, cells.data() + row.firstCell, row.cellCount * sizeof(CellPlace));
        row.firstCell = static_cast<std::uint32_t>(first);
    }

    // Stores a cell's text at the end of the block's bytes, its count before it when that differs
    // from its size; the place of the cell.
    inline CellPlace storeCell(const char* text, std::size_t size, int characters)
    {
        const bool counted = static_cast<std::size_t>(characters) != size;
        const std::size_t stored = size + (counted ? sizeof(std::int32_t) : 0);
        if (stored > mostBlockBytes - bytes.size()) {
            throw std::length_error("LBTableEx: too much text in one block");
        }
        if (stored == 0) {
            return CellPlace{static_cast<std::uint32_t>(bytes.size()), 0};
        }
        char* at = bytes.extend(stored);
        if (counted) {
            const auto count = static_cast<std::int32_t>(characters);
            std::memcpy(at, &count, sizeof count);
            at += sizeof count;
        }
        std::memcpy(at, text, size);
        const std::size_t start = bytes.size() - size;
        return CellPlace{static_cast<std::uint32_t>(start),
                         static_cast<std::uint32_t>(size) | (counted ? countDiffers : 0u)};
    }

    // The cell of one of the block's rows into text; a cell past the end of its row, or of a
    // negative column, is empty.
    inline void read(unsigned int row, int column, LBString& text) const
    {
        const RowPlace& place = rows[row - firstRow];
        if (static_cast<std::uint32_t>(column) < place.cellCount) {
            const CellPlace& cell = cells[place.firstCell + static_cast<std::size_t>(column)];
            text.assignPadded(bytes.data() + cell.start, cell.size & sizeBits, charactersOf(cell));
        } else {
            text.empty();
        }
    }

    int charactersOf(const CellPlace& cell) const
    {
        if ((cell.size & countDiffers) == 0) {
            return static_cast<int>(cell.size);
        }
        std::int32_t count;
        std::memcpy(&count, bytes.data() + cell.start - sizeof count, sizeof count);
        return count;
    }
};

// The last block whose first row is at or before row. Most rows lie in the last block (a table
// has one, or one for each piece it was read in); the others are searched.
inline const LBTableEx::Block* LBTableEx::blockOf(unsigned int row) const
{
    const Block* last = &blocks.back();
    return row >= last->firstRow ? last : earlierBlockOf(row);
}

const LBTableEx::Block* LBTableEx::earlierBlockOf(unsigned int row) const
{
    const auto after = std::upper_bound(blocks.begin(), blocks.end(), row,
                                        [](unsigned int r, const Block& block) { return r < block.firstRow; });
    return &*(after - 1);
}

LBTableEx::Block* LBTableEx::blockOf(unsigned int row)
{
    return const_cast<Block*>(static_cast<const LBTableEx*>(this)->blockOf(row));
}

LBTableEx::LBTableEx() : rowCount(0) {}

LBTableEx::LBTableEx(const LBTableEx& other) : LBObject(other), blocks(other.blocks), rowCount(other.rowCount) {}

LBTableEx& LBTableEx::operator=(const LBTableEx& other)
{
    if (this != &other) {
        LBObject::operator=(other);
        blocks = other.blocks;
        rowCount = other.rowCount;
    }
    return *this;
}

LBTableEx::~LBTableEx() = default;

unsigned int LBTableEx::getLastRowId() const { return rowCount == 0 ? 0u : rowCount - 1; }

unsigned int LBTableEx::getRowCount() const { return rowCount; }

// A row of the last block is read without a call of its own; a row of an earlier block is looked up
// first, which only a table read in pieces has.
void LBTableEx::getCell(unsigned int row, int column, LBString& text) const
{
    if (row < rowCount) {
        const Block& last = blocks.back();
        if (row >= last.firstRow) {
            last.read(row, column, text);
        } else {
            earlierBlockOf(row)->read(row, column, text);
        }
        return;
    }
    text.empty();
}

void LBTableEx::setCell(unsigned int row, int column, const LBString& text)
{
    if (column < 0) {
        return;
    }
    if (row == std::numeric_limits<unsigned int>::max()) {
        throw std::length_error("LBTableEx: too many rows");
    }
    const std::size_t size = text.getByteLength();
    if (size > sizeBits) {
        throw std::length_error("LBTableEx: cell too long");  // before the grid grows
    }
    while (rowCount <= row) {
        addRow();
    }
    Block& block = *blockOf(row);
    RowPlace& place = block.rows[row - block.firstRow];
    const auto index = static_cast<std::uint32_t>(column);
    if (index >= place.cellCount) {
        block.moveCellsToEnd(place);
        const std::size_t added = index + std::size_t{1} - place.cellCount;
        if (block.cells.size() + added > mostBlockCells) {
            throw std::length_error("LBTableEx: too many cells in one block");
        }
        std::memset(static_cast<void*>(block.cells.extend(added)), 0, added * sizeof(CellPlace));
        place.cellCount = index + 1;
    }
    CellPlace& cell = block.cells[place.firstCell + static_cast<std::size_t>(index)];
    // A text that needs no more room than the cell's (its count kept alike) takes its place; any
    // other goes to the end of the bytes. The string's text is its own, never the table's.
    const bool counted = static_cast<std::size_t>(text.getLength()) != size;
    if (size <= (cell.size & sizeBits) && counted == ((cell.size & countDiffers) != 0)) {
        if (size > 0) {
            std::memcpy(block.bytes.data() + cell.start, text.getChar(), size);
        }
        if (counted) {
            const auto count = static_cast<std::int32_t>(text.getLength());
            std::memcpy(block.bytes.data() + cell.start - sizeof count, &count, sizeof count);
        }
        cell.size = static_cast<std::uint32_t>(size) | (counted ? countDiffers : 0u);
    } else {
        cell = block.storeCell(text.getChar(), size, text.getLength());
    }
}

void LBTableEx::setCell(unsigned int row, int column, const char* text, std::size_t byteLength)
{
    setCell(row, column, text != nullptr ? LBString(text, byteLength) : LBString());
}

void LBTableEx::addRow(std::vector<std::string>&& cells)
{
    addRow();
    for (const std::string& cell : cells) {
        addCell(cell.data(), cell.size());
    }
    cells.clear();
}

void LBTableEx::addRow()
{
    if (rowCount == std::numeric_limits<unsigned int>::max()) {
        throw std::length_error("LBTableEx: too many rows");
    }
    Block* block = &lastBlock();
    if (block->cells.size() >= blockCellsForNewRows || block->bytes.size() >= blockBytesForNewRows) {
        blocks.emplace_back();
        blocks.back().firstRow = rowCount;
        block = &blocks.back();
    }
    block->rows.push_back(RowPlace{static_cast<std::uint32_t>(block->cells.size()), 0});
    ++rowCount;
}

// The common way: a short cell of ASCII onto the end of the last row, which ends the last block,
// where there is room for it. Its bytes are loaded once, tested for a NUL and for bytes beyond
// ASCII, and stored from there; every other cell takes the general way.
void LBTableEx::addCell(const char* text, std::size_t byteLength)
{
    if (byteLength <= LBTableEx::ShortText::most && rowCount > 0) {
        Block& block = blocks.back();
        RowPlace& row = block.rows.back();
        const std::size_t bytesUsed = block.bytes.size();
        if (block.bytes.fits(byteLength) && block.cells.fits(1) &&
            row.firstCell + static_cast<std::size_t>(row.cellCount) == block.cells.size() &&
            block.cells.size() < blockCellsForNewRows &&
            bytesUsed < blockBytesForNewRows - LBTableEx::ShortText::most) {
            const LBTableEx::ShortText shortText(text, byteLength);
            if (shortText.isPlainAscii()) {
                shortText.storeTo(block.bytes.extendWithin(byteLength));
                *block.cells.extendWithin(1) =
                    CellPlace{static_cast<std::uint32_t>(bytesUsed), static_cast<std::uint32_t>(byteLength)};
                ++row.cellCount;
                return;
            }
        }
    }
    addAnyCell(text, byteLength);
}

void LBTableEx::addAnyCell(const char* text, std::size_t byteLength)
{
    const CellScan scan = scanCell(text, byteLength);
    // A short cell of multi-byte UTF-8 onto the end of the last row, where there is room for it.
    if (scan.size == byteLength && byteLength <= LBTableEx::ShortText::most && rowCount > 0) {
        Block& block = blocks.back();
        RowPlace& row = block.rows.back();
        if (block.bytes.fits(byteLength + sizeof(std::int32_t)) && block.cells.fits(1) &&
            row.firstCell + static_cast<std::size_t>(row.cellCount) == block.cells.size() &&
            block.cells.size() < blockCellsForNewRows &&
            block.bytes.size() < blockBytesForNewRows - 2 * LBTableEx::ShortText::most) {
            const int characters = scan.ascii ? static_cast<int>(byteLength) : LBString::countOf(text, byteLength);
            *block.cells.extendWithin(1) = block.storeCell(text, byteLength, characters);
            ++row.cellCount;
            return;
        }
    }
    if (scan.size > sizeBits) {
        throw std::length_error("LBTableEx: cell too long");  // before a row is made for it
    }
    if (rowCount == 0) {
        addRow();
    }
    Block& block = blockForNewCell(scan.size);
    RowPlace& row = block.rows.back();
    block.moveCellsToEnd(row);
    if (block.cells.size() >= mostBlockCells) {
        throw std::length_error("LBTableEx: too many cells in one block");
    }
    const int characters = scan.ascii ? static_cast<int>(scan.size) : LBString::countOf(text, scan.size);
    block.cells.push_back(block.storeCell(text, scan.size, characters));
    ++row.cellCount;
}

void LBTableEx::appendRows(LBTableEx& other)
{
    if (&other == this || other.rowCount == 0) {
        return;
    }
    if (static_cast<std::size_t>(rowCount) + other.rowCount >= std::numeric_limits<unsigned int>::max()) {
        throw std::length_error("LBTableEx: too many rows");
    }
    while (!blocks.empty() && blocks.back().rows.size() == 0) {
        blocks.pop_back();
    }
    for (Block& block : other.blocks) {
        if (block.rows.size() == 0) {
            continue;
        }
        block.firstRow += rowCount;
        blocks.push_back(std::move(block));
    }
    rowCount += other.rowCount;
    other.blocks.clear();
    other.rowCount = 0;
}

void LBTableEx::reserve(std::size_t rows, std::size_t cells, std::size_t bytes)
{
    Block& block = lastBlock();
    block.rows.reserve(block.rows.size() + rows);
    block.cells.reserve(block.cells.size() + std::min(cells, blockCellsForNewRows));
    block.bytes.reserve(block.bytes.size() + std::min(bytes, blockBytesForNewRows));
}

void LBTableEx::reserveRows(unsigned int count) { lastBlock().rows.reserve(lastBlock().rows.size() + count); }

const char* LBTableEx::getClassName() const { return "LBTableEx"; }

LBTableEx::Block& LBTableEx::lastBlock()
{
    if (blocks.empty()) {
        blocks.emplace_back();
        blocks.back().firstRow = rowCount;
    }
    return blocks.back();
}

// The last block, or a new one that the last row moves to when the cell would take the last block
// beyond the size for new rows (a row is never split between two blocks).
LBTableEx::Block& LBTableEx::blockForNewCell(std::size_t byteLength)
{
    Block& last = lastBlock();
    const bool fits = byteLength <= blockBytesForNewRows && last.bytes.size() <= blockBytesForNewRows - byteLength &&
                      last.cells.size() < blockCellsForNewRows;
    if (fits || last.rows.size() <= 1) {
        return last;
    }
    Block fresh;
    fresh.firstRow = rowCount - 1;
    const RowPlace row = last.rows.back();
    fresh.rows.push_back(RowPlace{0, row.cellCount});
    for (std::uint32_t i = 0; i < row.cellCount; ++i) {
        const CellPlace cell = last.cells[row.firstCell + static_cast<std::size_t>(i)];
        fresh.cells.push_back(
            fresh.storeCell(last.bytes.data() + cell.start, cell.size & sizeBits, last.charactersOf(cell)));
    }
    last.rows.pop_back();
    blocks.push_back(std::move(fresh));
    return blocks.back();
}

LBTableEx::CellAppender::CellAppender(LBTableEx& table) : table(table) { takeRoom(); }

LBTableEx::CellAppender::~CellAppender() { close(); }

// A new row goes into the block in hand where the block has room for it and stays below the size
// at which the table starts a new block.
void LBTableEx::CellAppender::addRow()
{
    if (holding && table.rowCount < std::numeric_limits<unsigned int>::max()) {
        Block& block = table.blocks.back();
        if (block.rows.fits(1) && cellsUsed < blockCellsForNewRows && bytesUsed < blockBytesForNewRows) {
            block.rows.back().cellCount += static_cast<std::uint32_t>(cellsUsed - cellsTaken);
            block.rows.push_back(RowPlace{static_cast<std::uint32_t>(cellsUsed), 0});
            cellsTaken = cellsUsed;
            ++table.rowCount;
            return;
        }
    }
    close();
    table.addRow();
    takeRoom();
}

// A short cell of multi-byte UTF-8 keeps its count before its text, where there is room for both;
// every other cell goes through the table.
void LBTableEx::CellAppender::addThroughTable(const char* text, std::size_t byteLength)
{
    if (byteLength <= ShortText::most && cellsUsed < cellsLimit &&
        byteLength + sizeof(std::int32_t) <= bytesLimit - bytesUsed) {
        const CellScan scan = scanCell(text, byteLength);
        if (scan.size == byteLength) {
            const int characters = scan.ascii ? static_cast<int>(byteLength) : LBString::countOf(text, byteLength);
            const bool counted = static_cast<std::size_t>(characters) != byteLength;
            char* at = bytes + bytesUsed;
            if (counted) {
                const auto count = static_cast<std::int32_t>(characters);
                std::memcpy(at, &count, sizeof count);
                at += sizeof count;
                bytesUsed += sizeof count;
            }
            std::memcpy(at, text, byteLength);
            cells[cellsUsed] = CellPlace{static_cast<std::uint32_t>(bytesUsed),
                                         static_cast<std::uint32_t>(byteLength) | (counted ? countDiffers : 0u)};
            ++cellsUsed;
            bytesUsed += byteLength;
            return;
        }
    }
    close();
    table.addCell(text, byteLength);
    takeRoom();
}

// The cells added through the appender become the last row's, and the block's arrays take them.
void LBTableEx::CellAppender::close()
{
    if (!holding) {
        return;
    }
    Block& block = table.blocks.back();
    block.bytes.resizeWithin(bytesUsed);
    block.cells.resizeWithin(cellsUsed);
    block.rows.back().cellCount += static_cast<std::uint32_t>(cellsUsed - cellsTaken);
    holding = false;
    cellsLimit = 0;
}

void LBTableEx::CellAppender::takeRoom()
{
    cellsUsed = 0;
    cellsLimit = 0;
    if (table.rowCount == 0) {
        return;  // the first cell makes a row, through the table
    }
    Block& block = table.blocks.back();
    const RowPlace& row = block.rows.back();
    if (row.firstCell + static_cast<std::size_t>(row.cellCount) != block.cells.size()) {
        return;
    }
    bytes = block.bytes.data();
    bytesUsed = block.bytes.size();
    bytesLimit = std::min(block.bytes.size() + block.bytes.spare(), blockBytesForNewRows);
    cells = block.cells.data();
    cellsUsed = block.cells.size();
    cellsTaken = cellsUsed;
    cellsLimit = std::min(block.cells.size() + block.cells.spare(), blockCellsForNewRows);
    holding = true;
    if (bytesLimit < bytesUsed) {
        bytesLimit = bytesUsed;
    }
}
