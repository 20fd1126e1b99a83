/*
 * Checks the exact text of a progress display by letting it write to a temporary file, which
 * Screen reads back. One test follows a file from its first byte to its last and compares the
 * whole output. The other expects no output below the size threshold or where the stream is no
 * terminal.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ProgressDisplay.h"

using scrivix::base::ProgressDisplay;

namespace {

// What the display wrote into a file standing in for the terminal.
class Screen {
public:
    Screen() : file(std::tmpfile()) {}
    ~Screen() { std::fclose(file); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    std::FILE* stream() { return file; }
    // Reading runs to the end of the file and leaves the position there, so later output is
    // appended and a second call gives the whole text again.
    std::string text()
    {
        std::fflush(file);
        std::rewind(file);
        std::string all;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            all.push_back(static_cast<char>(c));
        }
        return all;
    }

private:
    std::FILE* file;
};

constexpr std::size_t total = 40000000;

}  // namespace

TEST(ProgressDisplay, ShowsTheShareOfTheFileReadAndClearsItsLine)
{
    Screen screen;
    ProgressDisplay display(screen.stream(), ProgressDisplay::Shown::Always);
    display.bytesRead("big.csv", 0, total, 0);
    display.bytesRead("big.csv", total / 4, total, 250000);
    display.bytesRead("big.csv", total / 4 + 10, total, 250001);  // the same percentage: no new line
    display.bytesRead("big.csv", total, total, 1000000);
    display.finish();
    // 40,000,000 bytes show as 40.0 MB, at 10^6 bytes each, and 10,000,000 of them are 25%. The
    // final return and escape sequence erase the line.
    const std::string shown = "\rscrivix: big.csv: 0% of 40.0 MB read, 0 rows"
                              "\rscrivix: big.csv: 25% of 40.0 MB read, 250000 rows"
                              "\rscrivix: big.csv: 100% of 40.0 MB read, 1000000 rows"
                              "\r\033[K";
    EXPECT_EQ(screen.text(), shown);
    display.finish();
    EXPECT_EQ(screen.text(), shown) << "a second finish writes nothing";
}

TEST(ProgressDisplay, StaysSilentForSmallFilesAndOffTheTerminal)
{
    Screen small;
    {
        ProgressDisplay display(small.stream(), ProgressDisplay::Shown::Always);
        display.bytesRead("small.csv", 100, ProgressDisplay::kFirstShownSize - 1, 3);
    }
    EXPECT_EQ(small.text(), "");

    Screen notTerminal;
    {
        // Without Always the stream decides: this size is shown in the test above, but a temporary
        // file is no terminal.
        ProgressDisplay display(notTerminal.stream());
        display.bytesRead("big.csv", total / 2, total, 500000);
    }
    EXPECT_EQ(notTerminal.text(), "");
}
