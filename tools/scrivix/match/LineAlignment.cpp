#include "LineAlignment.h"

#include <algorithm>

namespace scrivix::match {

std::vector<LineAlignment::Step> LineAlignment::of(const std::vector<std::string_view>& a,
                                                   const std::vector<std::string_view>& b, long long mostEdits)
{
    const long long n = static_cast<long long>(a.size());
    const long long m = static_cast<long long>(b.size());
    const long long most = std::min<long long>(n + m, mostEdits);
    std::vector<std::vector<long long>> trace;
    std::vector<long long> v(static_cast<std::size_t>(2 * most + 3), 0);
    const auto at = [&](long long k) -> long long& { return v[static_cast<std::size_t>(k + most + 1)]; };
    long long found = -1;
    for (long long d = 0; d <= most && found < 0; ++d) {
        for (long long k = -d; k <= d; k += 2) {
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
        trace.emplace_back(v.begin() + (most + 1 - d), v.begin() + (most + 2 + d));
    }
    if (found < 0) {
        return {};
    }
    std::vector<Step> steps;
    long long x = n;
    long long y = m;
    for (long long d = found; d > 0; --d) {
        const std::vector<long long>& before = trace[static_cast<std::size_t>(d - 1)];
        const auto previous = [&](long long k) { return before[static_cast<std::size_t>(k + d - 1)]; };
        const long long k = x - y;
        const bool down = k == -d || (k != d && previous(k - 1) < previous(k + 1));
        const long long priorK = down ? k + 1 : k - 1;
        const long long priorX = previous(priorK);
        const long long priorY = priorX - priorK;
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

}  // namespace scrivix::match
