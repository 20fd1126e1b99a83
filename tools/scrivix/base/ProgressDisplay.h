#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace scrivix::base {

// The share of a file read so far, with the rows read (of a CSV table, or the part rows of a part
// table file), shown on one line of standard error while a large file loads, and only when standard
// error is a terminal: scripts and logs never see it.
// finish removes the line.
class ProgressDisplay {
public:
    // Smaller files load too fast to need it.
    static constexpr std::size_t kFirstShownSize = std::size_t{8} << 20;

    enum class Shown { OnTerminalOnly, Always };

    // firstShown: the smallest total that is shown.
    explicit ProgressDisplay(std::FILE* stream = stderr, Shown shown = Shown::OnTerminalOnly,
                             std::size_t firstShown = kFirstShownSize);
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;
    ~ProgressDisplay();

    // done of total bytes of the file source read, in rows rows. The line changes only when the
    // whole percentage does.
    void bytesRead(const std::string& source, std::size_t done, std::size_t total, std::size_t rows);
    // Removes the line from the screen.
    void finish();

private:
    std::FILE* terminal;  // null when nothing is shown
    std::size_t firstShown;
    bool shown;
    int percentShown;
};

}  // namespace scrivix::base
