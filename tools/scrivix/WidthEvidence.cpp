/*
 * Infers a column's width from the texts padded to it: padding tells the width exactly, while a
 * text without padding only limits it from above.
 */
#include "WidthEvidence.h"

void WidthEvidence::padsToWidthPlusOne(long long length, long long padding)
{
    // Length 5 with padding 3 fills 8 characters, so the width is 7; length 5 without padding
    // means at most 4.
    if (padding > 0) {
        pin(length + padding - 1);
    } else {
        atMost(length - 1);
    }
}

void WidthEvidence::padsToWidth(long long length, long long padding)
{
    if (padding > 0) {
        pin(length + padding);
    } else {
        atMost(length);
    }
}

std::optional<long long> WidthEvidence::pinned() const
{
    if (pins.empty()) {
        return std::nullopt;
    }
    std::pair<long long, std::size_t> most = pins.front();
    for (const auto& candidate : pins) {
        // On equal counts the width seen first stays.
        if (candidate.second > most.second) {
            most = candidate;
        }
    }
    return most.first;
}

std::optional<long long> WidthEvidence::bound() const
{
    return least;
}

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
    if (!least || width < *least) {
        least = width;
    }
}
