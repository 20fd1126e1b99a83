/*
 * Redraws one terminal line as bytes are read, skipping calls that would not change the
 * percentage, and clears it in finish, which the destructor calls too.
 */
#include "ProgressDisplay.h"

#include <unistd.h>

namespace scrivix::base {

ProgressDisplay::ProgressDisplay(std::FILE* stream, Shown when, std::size_t firstShown)
    : terminal(stream != nullptr && (when == Shown::Always || ::isatty(::fileno(stream)) != 0) ? stream : nullptr),
      firstShown(firstShown), shown(false), percentShown(-1)
{
}

ProgressDisplay::~ProgressDisplay() { finish(); }

void ProgressDisplay::bytesRead(const std::string& source, std::size_t done, std::size_t total, std::size_t rows)
{
    if (terminal == nullptr || total < firstShown) {
        return;
    }
    // A total of 0 takes the first branch, so nothing is divided by zero; 3 of 8 bytes give 37.
    const int percent = static_cast<int>(done >= total ? 100 : done * 100.0 / static_cast<double>(total));
    if (percent == percentShown) {
        return;
    }
    std::fprintf(terminal, "\rscrivix: %s: %d%% of %.1f MB read, %zu rows", source.c_str(), percent,
                 static_cast<double>(total) / 1e6, rows);
    std::fflush(terminal);
    shown = true;
    percentShown = percent;
}

void ProgressDisplay::finish()
{
    if (shown) {
        std::fputs("\r\033[K", terminal);  // back to the line start and clear the line
        std::fflush(terminal);
        shown = false;
    }
    // No percentage equals -1, so the next file's first call that qualifies is drawn.
    percentShown = -1;
}

}  // namespace scrivix::base
