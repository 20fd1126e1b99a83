#pragma once

#include <cstddef>
#include <map>
#include <vector>

// The widths of the key and injected columns of one block, all 0 at the start. A store that grows
// with the largest column number measured, up to a bound; the columns beyond it, up to the largest
// int, have a sparse store of their own, so that a high column number costs no more memory than a
// low one. A negative column has no width.
class ColumnWidths {
public:
    int of(int column) const
    {
        const auto index = static_cast<std::size_t>(static_cast<unsigned int>(column));
        if (index < dense.size()) {
            return dense[index];
        }
        return column < 0 ? 0 : ofFarColumn(column);
    }

    // The column's width becomes the larger of its width and width.
    void widen(int column, int width)
    {
        const auto index = static_cast<std::size_t>(static_cast<unsigned int>(column));
        if (index < dense.size()) {
            if (width > dense[index]) {
                dense[index] = width;
            }
            return;
        }
        if (column >= 0) {
            widenFarColumn(column, width);
        }
    }

private:
    static constexpr std::size_t denseColumns = std::size_t{1} << 16;

    // A column beyond the dense store as it is now: in the sparse store, or one that the dense store
    // grows to take.
    int ofFarColumn(int column) const
    {
        const auto index = static_cast<std::size_t>(column);
        if (index >= denseColumns) {
            const auto found = sparse.find(column);
            return found != sparse.end() ? found->second : 0;
        }
        return 0;
    }

    void widenFarColumn(int column, int width)
    {
        const auto index = static_cast<std::size_t>(column);
        int* stored = nullptr;
        if (index >= denseColumns) {
            stored = &sparse[column];
        } else {
            dense.resize(index + 1, 0);
            stored = &dense[index];
        }
        if (width > *stored) {
            *stored = width;
        }
    }

    std::vector<int> dense;
    std::map<int, int> sparse;
};
