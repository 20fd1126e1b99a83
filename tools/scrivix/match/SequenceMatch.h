#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

namespace scrivix::match {

// Pairs the items of two sequences, an older and a newer one, by their keys: the k-th older item of
// a key with the k-th newer item of the same key, so that items of equal keys keep their order. The
// keys themselves stay with the caller, who gives a hash of each item's key and says whether two
// items' keys are equal; items are numbered older first (0 to olderCount - 1), then newer.
// Sorting the hashes makes it one pass over the items however many there are.
class SequenceMatch {
public:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    // hashes: olderCount + newerCount of them, in the numbering above. equal(a, b): whether the items a
    // and b (in the same numbering, either side) have equal keys; it is asked only of items of equal
    // hashes.
    SequenceMatch(std::size_t olderCount, const std::vector<std::uint64_t>& hashes,
                  const std::function<bool(std::size_t, std::size_t)>& equal);

    // Texts paired by being equal, as names are.
    static SequenceMatch ofTexts(const std::vector<std::string_view>& older,
                                 const std::vector<std::string_view>& newer);

    std::size_t olderCount() const;
    std::size_t newerCount() const;
    // The newer item paired with an older one, or kNone; and the other way round.
    std::size_t newerOf(std::size_t older) const;
    std::size_t olderOf(std::size_t newer) const;
    // Of an item of either side (in the numbering above): its number among the items of its side with
    // the same key, from 1; and whether either side holds more than one item of its key.
    std::size_t occurrence(std::size_t item) const;
    bool keyRepeated(std::size_t item) const;

    // The paired newer items whose older ones do not stand in the order of the rest: the fewest whose
    // removal leaves the pairs in the same order on both sides.
    std::vector<bool> movedNewer() const;

    // Walks the items in the order of the files: the newer items in their order, each as paired
    // (olderOf) or added; an older item without a pair, removed, right after the newer item paired
    // with the nearest older item before it (at the start when there is none).
    void walk(const std::function<void(std::size_t newer)>& onNewer,
              const std::function<void(std::size_t older)>& onRemoved) const;

private:
    struct Entry {
        std::uint64_t hash;
        std::size_t item;
    };

    static std::vector<Entry> sortedByHash(const std::vector<std::uint64_t>& hashes);
    // onRun for each run of equal hashes among the sorted entries, its items in run.
    template <typename OnRun>
    static void forEachRun(const std::vector<Entry>& entries, std::vector<std::size_t>& run, OnRun&& onRun);
    void pairInOrder(const std::vector<std::size_t>& group);

    std::size_t older;
    std::vector<std::size_t> partner;  // of every item, in the numbering above: its pair's number, or kNone
    std::vector<std::uint32_t> occurrences;
    std::vector<bool> repeated;
};

}  // namespace scrivix::match
