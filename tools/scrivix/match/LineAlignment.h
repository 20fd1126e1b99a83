#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace scrivix::match {

// The shortest alignment of two sequences of lines (Myers' difference algorithm): the fewest lines
// to take out of the first and put into it to make the second, as steps in the order of the lines.
// Lines are compared as they are, byte for byte.
class LineAlignment {
public:
    // One step: a line of each kept, or a line only in the first or only in the second.
    enum class Step { Same, FirstOnly, SecondOnly };

    // The steps, each line of first and of second in one of them. Empty where more than mostEdits
    // lines would have to be taken out or put in, and where both are empty.
    static std::vector<Step> of(const std::vector<std::string_view>& first, const std::vector<std::string_view>& second,
                                long long mostEdits);

    // An alignment of sequences of any length, in time about linear in their lines: the lines that
    // each holds once and the other once too, in the longest run of them that both hold in the same
    // order, are kept as anchors; between two anchors the lines are aligned as of does, and where
    // more than mostEdits would have to be taken out or put in there, paired one by one. So the
    // lines that differ are found wherever they are, each once, and a line of one that the other
    // lacks shifts the pairing only up to the next anchor. Empty only where both are empty.
    static std::vector<Step> anchored(const std::vector<std::string_view>& first,
                                      const std::vector<std::string_view>& second, long long mostEdits);
};

}  // namespace scrivix::match
