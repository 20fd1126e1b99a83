// The names of the files that `scrivix read` makes for the parts of a job folder: the part's number
// among all, with leading zeros to the width of the count, and its name cut to 40 characters, every
// character but the letters and digits of any script and "-_." as "_".

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "JobFolderWriter.h"

using scrivix::read::partFileName;

TEST(PartFileName, NumberAndNameCutToFortyCharacters)
{
    struct Case {
        std::size_t index;
        std::size_t count;
        std::string name;
        std::string file;
    };
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    const std::string omega = "\xCE\xA9";
    std::string fortyOmegas;
    std::string fortyFiveOmegas;
    for (int i = 0; i < 45; ++i) {
        fortyFiveOmegas += omega;
        fortyOmegas += i < 40 ? omega : "";
    }
    const std::vector<Case> cases = {
        {0, 1, forty + "efghi", "1-" + forty + ".csv"},
        {0, 1, forty + "e", "1-" + forty + ".csv"},
        {0, 1, forty, "1-" + forty + ".csv"},
        {0, 1, fortyFiveOmegas, "1-" + fortyOmegas + ".csv"},
        {0, 1, "R 0402/x\\y:z*", "1-R_0402_x_y_z_.csv"},
        {0, 1,
         "\xC3\x9Cn\xC3\xAF"
         "code \xCE\xA9.-_",
         "1-\xC3\x9Cn\xC3\xAF"
         "code_\xCE\xA9.-_.csv"},
        {0, 1, "", "1.csv"},
        {8, 9, "P", "9-P.csv"},
        {0, 10, "P", "01-P.csv"},
        {9, 10, "P", "10-P.csv"},
        {41, 100, "P", "042-P.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(partFileName(c.index, c.count, c.name, ".csv"), c.file) << c.name;
    }
}
