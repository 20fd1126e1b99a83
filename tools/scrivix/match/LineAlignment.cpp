/*
 * Aligns two sequences of lines, either exactly or around anchors. The anchored path pairs the
 * lines unique on both sides, keeps the longest run of them in rising order, and gives each
 * stretch between two anchors to alignGap, which strips equal ends and passes the rest to the
 * exact search. That search goes forward in rounds of one more edit each, saves how far every
 * round reached, and then walks back through the saved rounds to build the steps.
 */
#include "LineAlignment.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace scrivix::match {

std::vector<LineAlignment::Step> LineAlignment::of(const std::vector<std::string_view>& a,
                                                   const std::vector<std::string_view>& b, long long mostEdits)
{
    const long long n = static_cast<long long>(a.size());
    const long long m = static_cast<long long>(b.size());
    const long long most = std::min<long long>(n + m, mostEdits);
    std::vector<std::vector<long long>> trace;
    // Entry k holds the furthest x reached on diagonal k = x - y, where x lines of a and y of b
    // are used up. Diagonals run from -most to most, and one more on each side lets the neighbours
    // be read without a bounds test.
    std::vector<long long> v(static_cast<std::size_t>(2 * most + 3), 0);
    const auto at = [&](long long k) -> long long& { return v[static_cast<std::size_t>(k + most + 1)]; };
    long long found = -1;
    for (long long d = 0; d <= most && found < 0; ++d) {
        // After d edits the diagonal has the parity of d, so the neighbours k - 1 and k + 1 still
        // hold the values of round d - 1 and one array is enough.
        for (long long k = -d; k <= d; k += 2) {
            // Coming from k + 1 takes a line of b and keeps x; coming from k - 1 takes a line of a
            // and adds 1 to x. The neighbour that reached further wins, and a tie goes to k - 1.
            // Round 0 reads the initial zero at k = 1 and so starts at x = 0.
            long long x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
            long long y = x - k;
            while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
                ++x;
                ++y;
            }
            at(k) = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        // Keeps diagonals -d to d, so diagonal k of round d lies at index k + d. The last round
        // may be cut short by the break, but the walk back starts from the round before it.
        trace.emplace_back(v.begin() + (most + 1 - d), v.begin() + (most + 2 + d));
    }
    if (found < 0) {
        return {};
    }
    // With a = A B C and b = A C, round 1 reaches the end on diagonal 1. The walk back gives Same
    // for C, FirstOnly for B and Same for A, which the reverse puts in order.
    std::vector<Step> steps;
    long long x = n;
    long long y = m;
    for (long long d = found; d > 0; --d) {
        const std::vector<long long>& before = trace[static_cast<std::size_t>(d - 1)];
        const auto previous = [&](long long k) { return before[static_cast<std::size_t>(k + d - 1)]; };
        const long long k = x - y;
        // The same choice as in the forward search, on the same saved values, so it finds the
        // point this round really came from.
        const bool down = k == -d || (k != d && previous(k - 1) < previous(k + 1));
        const long long priorK = down ? k + 1 : k - 1;
        const long long priorX = previous(priorK);
        const long long priorY = priorX - priorK;
        // Undoes the matches that followed the edit, stopping just after the edit: one line of b
        // past the prior point when down, otherwise one line of a past it.
        while (x > priorX + (down ? 0 : 1) && y > priorY + (down ? 1 : 0)) {
            steps.push_back(Step::Same);
            --x;
            --y;
        }
        steps.push_back(down ? Step::SecondOnly : Step::FirstOnly);
        x = priorX;
        y = priorY;
    }
    while (x > 0 && y > 0) {
        steps.push_back(Step::Same);
        --x;
        --y;
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

namespace {

using Step = LineAlignment::Step;
using Lines = std::vector<std::string_view>;

// The pairs of lines that each sequence holds once, in the order of the first.
std::vector<std::pair<std::size_t, std::size_t>> uniquePairs(const Lines& a, const Lines& b)
{
    // Two marks above every real index: kTwice for a line repeated on its side, kTwice - 1 for one
    // not yet met in b. A third occurrence in b stays kTwice.
    constexpr std::size_t kTwice = static_cast<std::size_t>(-1);
    std::unordered_map<std::string_view, std::pair<std::size_t, std::size_t>> places;  // in a, in b
    places.reserve(a.size() + b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto [entry, added] = places.try_emplace(a[i], i, kTwice - 1);
        if (!added) {
            entry->second.first = kTwice;
        }
    }
    for (std::size_t j = 0; j < b.size(); ++j) {
        const auto entry = places.find(b[j]);
        if (entry != places.end()) {
            entry->second.second = entry->second.second == kTwice - 1 ? j : kTwice;
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& [inA, inB] = places.find(a[i])->second;
        if (inA == i && inB < kTwice - 1) {
            pairs.emplace_back(i, inB);
        }
    }
    return pairs;
}

// The longest run of pairs whose second places rise as their first places do (patience sorting).
std::vector<std::pair<std::size_t, std::size_t>>
risingRun(const std::vector<std::pair<std::size_t, std::size_t>>& pairs)
{
    std::vector<std::size_t> tails;  // index into pairs of the last pair of the best run of each length
    std::vector<std::size_t> before(pairs.size(), static_cast<std::size_t>(-1));
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        // The second places of the tails rise, as the binary search needs. Second places 2, 0, 1
        // leave tails at pairs 1 and 2, so the run is 0, 1.
        const auto at =
            std::lower_bound(tails.begin(), tails.end(), pairs[p].second,
                             [&](std::size_t tail, std::size_t value) { return pairs[tail].second < value; });
        if (at != tails.begin()) {
            before[p] = *(at - 1);
        }
        if (at == tails.end()) {
            tails.push_back(p);
        } else {
            *at = p;
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> run;
    for (std::size_t p = tails.empty() ? static_cast<std::size_t>(-1) : tails.back(); p != static_cast<std::size_t>(-1);
         p = before[p]) {
        run.push_back(pairs[p]);
    }
    std::reverse(run.begin(), run.end());
    return run;
}

// The lines of a from fromA up to toA and of b from fromB up to toB, aligned onto steps.
void alignGap(const Lines& a, const Lines& b, std::size_t fromA, std::size_t toA, std::size_t fromB, std::size_t toB,
              long long mostEdits, std::vector<Step>& steps)
{
    while (fromA < toA && fromB < toB && a[fromA] == b[fromB]) {
        steps.push_back(Step::Same);
        ++fromA;
        ++fromB;
    }
    // Counted after the equal start is passed, so no line belongs to both the equal start and the
    // equal end.
    std::size_t same = 0;
    while (fromA + same < toA && fromB + same < toB && a[toA - 1 - same] == b[toB - 1 - same]) {
        ++same;
    }
    const Lines gapA(a.begin() + static_cast<std::ptrdiff_t>(fromA),
                     a.begin() + static_cast<std::ptrdiff_t>(toA - same));
    const Lines gapB(b.begin() + static_cast<std::ptrdiff_t>(fromB),
                     b.begin() + static_cast<std::ptrdiff_t>(toB - same));
    std::vector<Step> inGap =
        gapA.empty() && gapB.empty() ? std::vector<Step>() : LineAlignment::of(gapA, gapB, mostEdits);
    if (inGap.empty()) {
        // Too many to align: the lines of each are paired in turn, the rest of the longer left over.
        for (std::size_t i = 0; i < std::min(gapA.size(), gapB.size()); ++i) {
            inGap.push_back(gapA[i] == gapB[i] ? Step::Same : Step::FirstOnly);
            if (gapA[i] != gapB[i]) {
                inGap.push_back(Step::SecondOnly);
            }
        }
        // The larger size is tested first because the unsigned difference would wrap. Gaps of 3
        // and 5 lines end with two SecondOnly steps.
        inGap.insert(inGap.end(), gapA.size() > gapB.size() ? gapA.size() - gapB.size() : 0, Step::FirstOnly);
        inGap.insert(inGap.end(), gapB.size() > gapA.size() ? gapB.size() - gapA.size() : 0, Step::SecondOnly);
    }
    steps.insert(steps.end(), inGap.begin(), inGap.end());
    steps.insert(steps.end(), same, Step::Same);
}

}  // namespace

std::vector<LineAlignment::Step> LineAlignment::anchored(const Lines& a, const Lines& b, long long mostEdits)
{
    std::vector<Step> steps;
    steps.reserve(std::max(a.size(), b.size()));
    std::size_t fromA = 0;
    std::size_t fromB = 0;
    // Anchors rise on both sides, so each gap begins right after the anchor before it. The edit
    // limit holds for each gap on its own; without anchors the call after the loop aligns
    // everything.
    for (const auto& [anchorA, anchorB] : risingRun(uniquePairs(a, b))) {
        alignGap(a, b, fromA, anchorA, fromB, anchorB, mostEdits, steps);
        steps.push_back(Step::Same);
        fromA = anchorA + 1;
        fromB = anchorB + 1;
    }
    alignGap(a, b, fromA, a.size(), fromB, b.size(), mostEdits, steps);
    return steps;
}

}  // namespace scrivix::match
