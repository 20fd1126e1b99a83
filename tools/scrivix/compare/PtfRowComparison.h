#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "PtfChange.h"
#include "PtfModel.h"

namespace scrivix::match {
class SequenceMatch;
}

namespace scrivix::compare {

// Compares the part rows of two logical-part blocks. Rows pair by the texts of the key properties
// that both blocks hold (rows of equal keys in their order); a line that could not be split into a
// part row pairs only with a line of the same text. A paired row's changes are its properties whose
// texts differ and its comment; a property that a row does not show (an additional pair left out,
// a column that the other block lacks) reads as empty, and a row's properties pair by name, so that
// the order of its additional pairs does not count.
class PtfRowComparison {
public:
    // keys: the two blocks' key properties paired by name. order: whether a row that only moved is
    // a change.
    PtfRowComparison(const ptf::PtfModel::LogicalBlock& older, const ptf::PtfModel::LogicalBlock& newer,
                     const match::SequenceMatch& keys, bool order);

    // Gives every change of the rows to sink, in the order of the files; change holds the part.
    void compare(PtfChange& change, const PtfChangeSink& sink) const;

private:
    // A row's property as it is paired: the number of its name, and its number among the row's
    // properties of that name, from 1.
    struct Property {
        std::uint32_t name;
        std::uint32_t occurrence;
        std::string_view text;
    };

    // A column that every row of a block has, with the number of its name and its number among the
    // columns of that name.
    struct Column {
        std::uint32_t name;
        std::uint32_t occurrence;
        std::size_t cell;
    };

    // One block of the two, with the numbers of its names.
    struct Side {
        const ptf::PtfModel::LogicalBlock* block = nullptr;
        std::vector<std::size_t> sharedKeys;     // key columns that both blocks hold, in the older block's order
        std::vector<Column> fixed;               // the key columns of this block alone, then the injected ones
        std::size_t ownKeys = 0;                 // of fixed, the key columns
        std::vector<std::uint32_t> additional;   // the number of each additional name
        std::vector<std::uint32_t> fixedCounts;  // of each name number: how many columns of fixed bear it
    };

    std::uint32_t nameNumber(std::string_view name);
    void numberNames(Side& side, const std::vector<bool>& shared);
    // The keys of a block's rows, one text each, one after the other.
    struct KeyTexts {
        std::string bytes;
        std::vector<std::size_t> ends;
        std::string_view of(std::size_t row) const;
    };

    static void addKeyText(const Side& side, std::size_t row, KeyTexts& into);
    // The row's properties in its order, the empty ones too.
    void propertiesOf(const Side& side, std::size_t row, std::vector<Property>& into) const;
    void describeRow(const Side& side, std::size_t row, std::size_t item, const match::SequenceMatch& rows,
                     PtfChange& change) const;
    void listValues(const Side& side, std::size_t row, PtfChange& change) const;
    void compareRow(std::size_t olderRow, std::size_t newerRow, PtfChange& change, const PtfChangeSink& sink) const;
    void emitChanged(std::uint32_t name, std::string_view oldText, std::string_view newText, PtfChange& change,
                     const PtfChangeSink& sink) const;
    static bool unread(const Side& side, std::size_t row);

    bool order;
    Side olderSide;
    Side newerSide;
    std::vector<std::string_view> names;  // by number
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    mutable std::vector<Property> olderProperties;
    mutable std::vector<Property> newerProperties;
    mutable std::vector<std::uint32_t> counts;  // of each name number, while a row is numbered
};

}  // namespace scrivix::compare
