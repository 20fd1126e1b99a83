#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SequenceMatch.h"

using scrivix::match::SequenceMatch;

namespace {

constexpr std::size_t kNone = SequenceMatch::kNone;

// A match of two sequences of keys, with the hashes given: equal ones make keys that differ meet in
// one run, which the match must part by the keys themselves.
SequenceMatch matchOf(const std::vector<std::string>& older, const std::vector<std::string>& newer,
                      const std::vector<std::uint64_t>& hashes)
{
    std::vector<std::string> all = older;
    all.insert(all.end(), newer.begin(), newer.end());
    return SequenceMatch(older.size(), hashes, [all](std::size_t a, std::size_t b) { return all[a] == all[b]; });
}

// The walk as text: "=i" for a newer item paired with older item i, "+" for one added, "-i" for an
// older item removed.
std::string walkOf(const SequenceMatch& match)
{
    std::string text;
    match.walk(
        [&](std::size_t j) {
            const std::size_t i = match.olderOf(j);
            text += i == kNone ? "+ " : "=" + std::to_string(i) + " ";
        },
        [&](std::size_t i) { text += "-" + std::to_string(i) + " "; });
    return text;
}

}  // namespace

// Keys of one hash that differ are parted; equal keys pair in their order, and their numbers count
// within each side.
TEST(SequenceMatch, KeysOfOneHashArePartedAndEqualKeysPairInOrder)
{
    for (const std::vector<std::uint64_t>& hashes :
         {std::vector<std::uint64_t>{7, 7, 7, 7, 7}, std::vector<std::uint64_t>{1, 2, 1, 2, 1}}) {
        const SequenceMatch match = matchOf({"a", "b", "a"}, {"b", "a"}, hashes);
        EXPECT_EQ(match.newerOf(0), 1U);
        EXPECT_EQ(match.newerOf(1), 0U);
        EXPECT_EQ(match.newerOf(2), kNone);
        EXPECT_EQ(match.olderOf(0), 1U);
        EXPECT_EQ(match.olderOf(1), 0U);
        EXPECT_EQ(match.occurrence(0), 1U);
        EXPECT_EQ(match.occurrence(2), 2U);
        EXPECT_EQ(match.occurrence(4), 1U);
        EXPECT_TRUE(match.keyRepeated(0));
        EXPECT_TRUE(match.keyRepeated(4));
        EXPECT_FALSE(match.keyRepeated(1));
        EXPECT_FALSE(match.keyRepeated(3));
    }
    // A run of one older and one newer item whose keys differ: two items alone.
    const SequenceMatch alone = matchOf({"a"}, {"b"}, {5, 5});
    EXPECT_EQ(alone.newerOf(0), kNone);
    EXPECT_EQ(alone.olderOf(0), kNone);
    EXPECT_EQ(alone.occurrence(1), 1U);
    EXPECT_FALSE(alone.keyRepeated(1));
}

// The newer order, each removed item after the newer item paired with the older one before it.
TEST(SequenceMatch, TheWalkFollowsTheNewerOrder)
{
    const auto hashed = [](const std::vector<std::string>& older, const std::vector<std::string>& newer) {
        std::vector<std::uint64_t> hashes;
        for (const std::vector<std::string>* side : {&older, &newer}) {
            for (const std::string& key : *side) {
                hashes.push_back(std::hash<std::string>()(key));
            }
        }
        return matchOf(older, newer, hashes);
    };
    EXPECT_EQ(walkOf(hashed({"a", "b", "c", "d"}, {"a", "x", "c"})), "=0 -1 + =2 -3 ");
    EXPECT_EQ(walkOf(hashed({"a", "b"}, {"x", "b"})), "-0 + =1 ");
    EXPECT_EQ(walkOf(hashed({"a", "b", "c"}, {"c", "a"})), "=2 =0 -1 ");
    EXPECT_EQ(walkOf(hashed({}, {"a"})), "+ ");
    EXPECT_EQ(walkOf(hashed({"a"}, {})), "-0 ");
}

// The fewest items moved that leave the others in their order.
TEST(SequenceMatch, TheFewestPairsMove)
{
    struct Case {
        std::vector<std::string> older;
        std::vector<std::string> newer;
        std::vector<bool> moved;
    };
    const std::vector<Case> cases = {
        {{"a", "b", "c"}, {"a", "b", "c"}, {false, false, false}},
        {{"a", "b", "c"}, {"c", "a", "b"}, {true, false, false}},
        {{"a", "b", "c", "d"}, {"b", "a", "d", "c"}, {true, false, true, false}},
        {{"a", "b", "c"}, {"x", "c", "b"}, {false, true, false}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint64_t> hashes;
        for (const std::vector<std::string>* side : {&c.older, &c.newer}) {
            for (const std::string& key : *side) {
                hashes.push_back(std::hash<std::string>()(key));
            }
        }
        EXPECT_EQ(matchOf(c.older, c.newer, hashes).movedNewer(), c.moved) << c.newer.front();
    }
}

// Sequences long enough that the hashes are dealt into buckets by their high bits: hashes that
// spread over every bucket, and hashes that collide across keys (a few values, all in one bucket
// or split between the first and the last), give the pairs, numbers and repeats of the k-th older
// item of a key with its k-th newer item.
TEST(SequenceMatch, LongSequencesPairAsTheirKeysSay)
{
    struct Case {
        const char* what;
        std::uint64_t (*hash)(std::size_t key);
    };
    const std::vector<Case> cases = {
        {"spread", [](std::size_t key) { return std::hash<std::string>()("key " + std::to_string(key)); }},
        {"colliding", [](std::size_t key) { return static_cast<std::uint64_t>(key % 5); }},
        {"at both ends", [](std::size_t key) { return key % 2 == 0 ? std::uint64_t{3} : ~std::uint64_t{3}; }},
    };
    std::uint64_t state = 12345;
    const auto draw = [&state](std::size_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((state >> 33) % bound);
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> older(3000);
        std::vector<std::size_t> newer(2500);
        for (std::size_t& key : older) {
            key = draw(400);
        }
        for (std::size_t& key : newer) {
            key = draw(450);
        }
        std::vector<std::size_t> all = older;
        all.insert(all.end(), newer.begin(), newer.end());
        std::vector<std::uint64_t> hashes;
        for (const std::size_t key : all) {
            hashes.push_back(c.hash(key));
        }
        const SequenceMatch match(older.size(), hashes,
                                  [&all](std::size_t a, std::size_t b) { return all[a] == all[b]; });
        // The k-th of each key on each side, counted by hand.
        std::vector<std::vector<std::size_t>> olderOfKey(450);
        std::vector<std::vector<std::size_t>> newerOfKey(450);
        for (std::size_t i = 0; i < older.size(); ++i) {
            olderOfKey[older[i]].push_back(i);
            EXPECT_EQ(match.occurrence(i), olderOfKey[older[i]].size()) << c.what << ", older " << i;
        }
        for (std::size_t j = 0; j < newer.size(); ++j) {
            newerOfKey[newer[j]].push_back(j);
            EXPECT_EQ(match.occurrence(older.size() + j), newerOfKey[newer[j]].size()) << c.what << ", newer " << j;
        }
        std::size_t paired = 0;
        for (std::size_t key = 0; key < olderOfKey.size(); ++key) {
            const std::vector<std::size_t>& a = olderOfKey[key];
            const std::vector<std::size_t>& b = newerOfKey[key];
            for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
                if (k < a.size()) {
                    EXPECT_EQ(match.newerOf(a[k]), k < b.size() ? b[k] : kNone) << c.what << ", key " << key;
                    EXPECT_EQ(match.keyRepeated(a[k]), a.size() > 1 || b.size() > 1) << c.what << ", key " << key;
                }
                if (k < b.size()) {
                    EXPECT_EQ(match.olderOf(b[k]), k < a.size() ? a[k] : kNone) << c.what << ", key " << key;
                }
                paired += k < a.size() && k < b.size() ? 1 : 0;
            }
        }
        EXPECT_GT(paired, 1000U) << c.what;
    }
}
