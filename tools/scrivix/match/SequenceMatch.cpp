#include "SequenceMatch.h"

#include <algorithm>
#include <utility>

namespace scrivix::match {

SequenceMatch::SequenceMatch(std::size_t olderCount, const std::vector<std::uint64_t>& hashes,
                             const std::function<bool(std::size_t, std::size_t)>& equal)
    : older(olderCount), partner(hashes.size(), kNone), occurrences(hashes.size(), 0), repeated(hashes.size(), false)
{
    const std::vector<Entry> entries = sortedByHash(hashes);
    // Each run of equal hashes is first taken for one key. Then every item is compared with the
    // first of its run, in the order of the items, which reads them where they lie (and the first
    // ones again and again) rather than in the order of their hashes; a run that holds more than one
    // key (rare) is parted exactly.
    std::vector<std::size_t> first(hashes.size());
    std::vector<std::size_t> run;
    forEachRun(entries, run, [&] {
        pairInOrder(run);
        for (const std::size_t item : run) {
            first[item] = run.front();
        }
    });
    std::vector<bool> mixed(hashes.size(), false);
    bool anyMixed = false;
    for (std::size_t item = 0; item < hashes.size(); ++item) {
        if (first[item] != item && !equal(first[item], item)) {
            mixed[first[item]] = true;
            anyMixed = true;
        }
    }
    if (!anyMixed) {
        return;
    }
    std::vector<std::size_t> group;
    std::vector<std::size_t> rest;
    forEachRun(entries, run, [&] {
        if (!mixed[run.front()]) {
            return;
        }
        for (const std::size_t item : run) {
            partner[item] = kNone;
        }
        // Parted into groups of equal keys, each in the run's order.
        while (!run.empty()) {
            group.clear();
            rest.clear();
            group.push_back(run.front());
            for (std::size_t i = 1; i < run.size(); ++i) {
                (equal(run.front(), run[i]) ? group : rest).push_back(run[i]);
            }
            pairInOrder(group);
            run.swap(rest);
        }
    });
}

// Sorted by hash, and within a hash the older items first, each side in its order: the items are
// dealt into buckets by the high bits of their hashes, in their order, and each bucket, a few
// items, is sorted on its own, which is a fraction of sorting them all at once.
std::vector<SequenceMatch::Entry> SequenceMatch::sortedByHash(const std::vector<std::uint64_t>& hashes)
{
    std::size_t bits = 0;
    while (bits < 20 && (std::size_t{1} << bits) < hashes.size() / 8) {
        ++bits;
    }
    const auto bucketOf = [bits](std::uint64_t hash) {
        return bits == 0 ? std::size_t{0} : static_cast<std::size_t>(hash >> (64 - bits));
    };
    std::vector<std::size_t> starts((std::size_t{1} << bits) + 1, 0);
    for (const std::uint64_t hash : hashes) {
        ++starts[bucketOf(hash) + 1];
    }
    for (std::size_t b = 1; b < starts.size(); ++b) {
        starts[b] += starts[b - 1];
    }
    std::vector<Entry> entries(hashes.size());
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        entries[next[bucketOf(hashes[i])]++] = Entry{hashes[i], i};
    }
    for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(starts[b]),
                  entries.begin() + static_cast<std::ptrdiff_t>(starts[b + 1]),
                  [](const Entry& a, const Entry& c) { return a.hash != c.hash ? a.hash < c.hash : a.item < c.item; });
    }
    return entries;
}

template <typename OnRun>
void SequenceMatch::forEachRun(const std::vector<Entry>& entries, std::vector<std::size_t>& run, OnRun&& onRun)
{
    for (std::size_t start = 0; start < entries.size();) {
        std::size_t end = start + 1;
        while (end < entries.size() && entries[end].hash == entries[start].hash) {
            ++end;
        }
        run.clear();
        for (std::size_t i = start; i < end; ++i) {
            run.push_back(entries[i].item);
        }
        onRun();
        start = end;
    }
}

// The items of one key, older ones first, each side in its order: the k-th older with the k-th newer.
void SequenceMatch::pairInOrder(const std::vector<std::size_t>& group)
{
    const std::size_t olderInGroup = static_cast<std::size_t>(
        std::count_if(group.begin(), group.end(), [this](std::size_t item) { return item < older; }));
    const std::size_t newerInGroup = group.size() - olderInGroup;
    for (std::size_t k = 0; k < group.size(); ++k) {
        const std::size_t item = group[k];
        const std::size_t number = item < older ? k : k - olderInGroup;
        occurrences[item] = static_cast<std::uint32_t>(number + 1);
        repeated[item] = olderInGroup > 1 || newerInGroup > 1;
        if (item < older && number < newerInGroup) {
            partner[item] = group[olderInGroup + number];
            partner[group[olderInGroup + number]] = item;
        }
    }
}

SequenceMatch SequenceMatch::ofTexts(const std::vector<std::string_view>& older,
                                     const std::vector<std::string_view>& newer)
{
    std::vector<std::uint64_t> hashes;
    hashes.reserve(older.size() + newer.size());
    for (const std::vector<std::string_view>* side : {&older, &newer}) {
        for (const std::string_view text : *side) {
            hashes.push_back(std::hash<std::string_view>()(text));
        }
    }
    const auto text = [&](std::size_t item) { return item < older.size() ? older[item] : newer[item - older.size()]; };
    return SequenceMatch(older.size(), hashes, [&](std::size_t a, std::size_t b) { return text(a) == text(b); });
}

std::size_t SequenceMatch::olderCount() const { return older; }

std::size_t SequenceMatch::newerCount() const { return partner.size() - older; }

std::size_t SequenceMatch::newerOf(std::size_t item) const
{
    const std::size_t pair = partner[item];
    return pair == kNone ? kNone : pair - older;
}

std::size_t SequenceMatch::olderOf(std::size_t newer) const { return partner[older + newer]; }

std::size_t SequenceMatch::occurrence(std::size_t item) const { return occurrences[item]; }

bool SequenceMatch::keyRepeated(std::size_t item) const { return repeated[item]; }

// The longest run of pairs whose older items rise in the newer order stays; every other pair moved.
std::vector<bool> SequenceMatch::movedNewer() const
{
    const std::size_t newer = newerCount();
    std::vector<std::size_t> pairedNewer;
    for (std::size_t j = 0; j < newer; ++j) {
        if (olderOf(j) != kNone) {
            pairedNewer.push_back(j);
        }
    }
    // tails[k]: the index into pairedNewer of the least older item ending a rising run of k + 1.
    std::vector<std::size_t> tails;
    std::vector<std::size_t> before(pairedNewer.size(), kNone);
    for (std::size_t p = 0; p < pairedNewer.size(); ++p) {
        const std::size_t value = olderOf(pairedNewer[p]);
        const auto place = std::lower_bound(tails.begin(), tails.end(), value, [&](std::size_t tail, std::size_t v) {
            return olderOf(pairedNewer[tail]) < v;
        });
        if (place != tails.begin()) {
            before[p] = *(place - 1);
        }
        if (place == tails.end()) {
            tails.push_back(p);
        } else {
            *place = p;
        }
    }
    std::vector<bool> moved(newer, false);
    for (const std::size_t j : pairedNewer) {
        moved[j] = true;
    }
    for (std::size_t p = tails.empty() ? kNone : tails.back(); p != kNone; p = before[p]) {
        moved[pairedNewer[p]] = false;
    }
    return moved;
}

void SequenceMatch::walk(const std::function<void(std::size_t)>& onNewer,
                         const std::function<void(std::size_t)>& onRemoved) const
{
    // Each removed older item with the place it follows: 0 for the start, j + 1 after newer item j.
    std::vector<std::pair<std::size_t, std::size_t>> removed;
    std::size_t anchor = 0;
    for (std::size_t i = 0; i < older; ++i) {
        const std::size_t pair = newerOf(i);
        if (pair == kNone) {
            removed.emplace_back(anchor, i);
        } else {
            anchor = pair + 1;
        }
    }
    std::stable_sort(removed.begin(), removed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t next = 0;
    const auto removedAt = [&](std::size_t place) {
        for (; next < removed.size() && removed[next].first == place; ++next) {
            onRemoved(removed[next].second);
        }
    };
    removedAt(0);
    for (std::size_t j = 0; j < newerCount(); ++j) {
        onNewer(j);
        removedAt(j + 1);
    }
}

}  // namespace scrivix::match
