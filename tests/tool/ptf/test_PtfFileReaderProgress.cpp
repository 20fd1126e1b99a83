// A large file's part rows counted on the progress display while they are read, as `scrivix run`
// counts a CSV table's rows.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProgressDisplay.h"
#include "PtfFileReader.h"

using scrivix::base::ProgressDisplay;
using scrivix::ptf::PtfFileReader;
using scrivix::ptf::PtfModel;

namespace {

// A screen in memory.
class Screen {
public:
    // The stream keeps the addresses of both members and updates them when it is flushed or
    // closed.
    Screen() : file(::open_memstream(&buffer, &size)) {}
    ~Screen()
    {
        // Closing comes first, as it may still write to the buffer, which is then the caller's to
        // free.
        std::fclose(file);
        std::free(buffer);
    }
    // A copy would close the same stream and free the same buffer a second time.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    std::FILE* stream() { return file; }
    std::string text()
    {
        // Without the flush, buffer and size may lag behind what was written.
        std::fflush(file);
        return std::string(buffer, size);
    }

private:
    char* buffer = nullptr;
    std::size_t size = 0;
    // Declared last, so that the initializers of buffer and size run before the stream is opened
    // on them.
    std::FILE* file;
};

}  // namespace

TEST(PtfFileReaderProgress, ThePartRowsReadAreShownAndTheLineCleared)
{
    const std::string rule = "{" + std::string(88, '=') + "}";
    std::string rows;
    // At 9 bytes a row, 8192 rows and the 233 bytes before them make 73961 of 90250 bytes, the 81%
    // expected below.
    for (int r = 0; r < 10000; ++r) {
        rows += " 'v'    \n";
    }
    const std::string text = "FILE_TYPE = MULTI_PHYS_TABLE;\n\nPART 'P'\n\n" + rule + "\n:'K'    ;\n" + rule + "\n" +
                             rows + "\nEND_PART\n\nEND.\n\n";
    Screen screen;
    {
        ProgressDisplay display(screen.stream(), ProgressDisplay::Shown::Always, 0);
        PtfFileReader reader(text, "f.ptf");
        reader.showProgress(&display);
        const PtfModel model = reader.read(PtfModel::Marks());
        ASSERT_EQ(model.logicalBlocks.size(), 1U);
        EXPECT_EQ(model.logicalBlocks.front().rows.rowCount(), 10000U);
        display.finish();
    }
    const std::string shown = screen.text();
    // Searching backwards from position 0 can match only at the start.
    EXPECT_EQ(shown.rfind("\rscrivix: f.ptf: 0% of 0.1 MB read, 0 rows", 0), 0U) << shown;
    EXPECT_NE(shown.find("\rscrivix: f.ptf: 81% of 0.1 MB read, 8192 rows"), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K");
}
