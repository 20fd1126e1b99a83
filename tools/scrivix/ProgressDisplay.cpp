/*
 * Keeps one line on a terminal up to date: each count starts with a carriage return and so
 * overwrites the one before, and finish() clears it, at the latest on destruction.
 */
#include "ProgressDisplay.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool isTerminal(std::FILE* stream)
{
#if defined(_WIN32)
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

}  // namespace

ProgressDisplay::ProgressDisplay(std::FILE* stream)
    : terminal(stream != nullptr && isTerminal(stream) ? stream : nullptr), shown(false)
{
}

ProgressDisplay::~ProgressDisplay()
{
    finish();
}

void ProgressDisplay::rowsRead(const std::string& source, std::size_t rows)
{
    // Only exact multiples are shown, 100000, then 150000; a count of 150001 prints nothing.
    if (terminal == nullptr || rows < firstShownRow || rows % rowsPerUpdate != 0) {
        return;
    }
    std::fprintf(terminal, "\rscrivix: %s: %zu rows read", source.c_str(), rows);
    std::fflush(terminal);
    shown = true;
}

void ProgressDisplay::finish()
{
    // shown is set only after printing to a terminal, so terminal is not null here.
    if (shown) {
        std::fputs("\r\033[K", terminal);  // back to the line start and clear the line
        std::fflush(terminal);
        shown = false;
    }
}
