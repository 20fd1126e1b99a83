#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "PtfChange.h"
#include "PtfModel.h"

namespace scrivix::match {
class SequenceMatch;
}

namespace scrivix::compare {

// Compares two part table files by what they hold, not by how their lines are laid out: blocks by
// their kind and part name, global properties and header entries by their names, part rows by the
// texts of the key properties that both files hold (PtfRowComparison); items of one name (or of
// equal keys) pair in their order. Padding, column widths and the marks do not count, nor the order
// of a row's additional pairs; the order of blocks, global properties, header entries and part rows
// counts only when asked for.
class PtfComparison {
public:
    // The models must outlive the comparison and the changes it gives. order: whether an item that
    // only moved is a change.
    PtfComparison(const ptf::PtfModel& older, const ptf::PtfModel& newer, bool order);

    // Gives every change to sink in the order of the files (match::SequenceMatch::walk at each level; a
    // block's changes in the order global properties, key, injected and additional property names,
    // part rows); the number of changes.
    std::size_t compare(const PtfChangeSink& sink) const;

private:
    // A block of either kind as the comparison sees it; a default block is its property template,
    // whose key properties with a value are optional ones with that default.
    struct Block {
        std::string_view name;
        bool defaultPart = false;
        std::vector<std::string_view> globalNames;
        std::vector<std::string_view> globalValues;
        std::vector<ptf::PtfModel::KeyHeading> keys;
        std::vector<std::string_view> keyNames;
        std::vector<std::string_view> injected;
        std::vector<std::string_view> additional;
        const ptf::PtfModel::LogicalBlock* logical = nullptr;
    };

    static std::vector<Block> blocksOf(const ptf::PtfModel& model);
    void compareBlocks(const Block& older, const Block& newer, PtfChange& change, const PtfChangeSink& sink) const;
    void compareGlobals(const Block& older, const Block& newer, PtfChange& change, const PtfChangeSink& sink) const;
    void compareKeys(const Block& older, const Block& newer, const match::SequenceMatch& keys, PtfChange& change,
                     const PtfChangeSink& sink) const;
    void compareNames(const std::vector<std::string_view>& older, const std::vector<std::string_view>& newer,
                      bool moves, PtfChange& change, const PtfChangeSink& sink) const;

    const ptf::PtfModel& older;
    const ptf::PtfModel& newer;
    bool order;
};

}  // namespace scrivix::compare
