#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// A count of rows read, shown on standard error while a large table loads, and only when standard
// error is a terminal: scripts and logs never see it.
class ProgressDisplay {
public:
    static constexpr std::size_t firstShownRow = 100000;
    static constexpr std::size_t rowsPerUpdate = 50000;

    explicit ProgressDisplay(std::FILE* terminal = stderr);
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;
    ~ProgressDisplay();

    void rowsRead(const std::string& source, std::size_t rows);
    // Removes the count from the screen.
    void finish();

private:
    std::FILE* terminal;  // null when the stream is not a terminal
    bool shown;
};
