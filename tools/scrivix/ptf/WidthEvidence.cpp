/*
 * Gathers what the lengths and paddings of entries tell about a column's width. An entry with
 * blanks pins one width, and entries are counted per width; one without blanks gives only an upper
 * limit. The pins and the limit are kept apart and never checked against each other here.
 */
#include "WidthEvidence.h"

#include "PtfLayout.h"

namespace scrivix::ptf {

void WidthEvidence::padsToWidthPlusOne(long long length, long long padding)
{
    if (padding > 0) {
        pin(PtfLayout::widthPinnedBy(PtfLayout::Padding::PastWidth, length, padding));
    } else {
        atMost(PtfLayout::widestWithoutBlanks(PtfLayout::Padding::PastWidth, length));
    }
}

void WidthEvidence::padsToWidth(long long length, long long padding)
{
    if (padding > 0) {
        pin(PtfLayout::widthPinnedBy(PtfLayout::Padding::ToWidth, length, padding));
    } else {
        atMost(PtfLayout::widestWithoutBlanks(PtfLayout::Padding::ToWidth, length));
    }
}

void WidthEvidence::include(const WidthEvidence& other)
{
    // Counts of equal widths add up; widths new here go to the end, which decides ties in
    // pinned().
    for (const auto& [width, entries] : other.pins) {
        bool seen = false;
        for (auto& own : pins) {
            if (own.first == width) {
                own.second += entries;
                seen = true;
            }
        }
        if (!seen) {
            pins.emplace_back(width, entries);
        }
    }
    if (other.least) {
        atMost(*other.least);
    }
}

std::optional<long long> WidthEvidence::pinned() const
{
    if (pins.empty()) {
        return std::nullopt;
    }
    std::pair<long long, std::size_t> most = pins.front();
    for (const auto& candidate : pins) {
        // Strictly greater, so a tie keeps the width pinned first: 12 twice, then 15 twice, gives
        // 12.
        if (candidate.second > most.second) {
            most = candidate;
        }
    }
    return most.first;
}

std::optional<long long> WidthEvidence::bound() const { return least; }

void WidthEvidence::pin(long long width)
{
    for (auto& seen : pins) {
        if (seen.first == width) {
            ++seen.second;
            return;
        }
    }
    pins.emplace_back(width, 1);
}

void WidthEvidence::atMost(long long width)
{
    // The tightest limit wins: 20, 14, then 17 leaves 14.
    if (!least || width < *least) {
        least = width;
    }
}

}  // namespace scrivix::ptf
