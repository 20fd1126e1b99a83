#include "Golden.h"

#include <cstdlib>
#include <sstream>

#include "TempDir.h"

std::string testDataDir()
{
    const char* dir = std::getenv("SCRIVIX_TEST_DATA");
    return dir ? dir : "tests/data";
}

::testing::AssertionResult matchesGolden(const std::string& name, const std::string& actual)
{
    const std::string path = testDataDir() + "/" + name;
    std::string expected;
    try {
        expected = readFile(path);
    } catch (const std::exception& error) {
        writeFile(path + ".actual", actual);
        return ::testing::AssertionFailure() << error.what() << "; actual output written to " << path << ".actual";
    }
    if (expected == actual) {
        return ::testing::AssertionSuccess();
    }
    writeFile(path + ".actual", actual);
    std::istringstream e(expected);
    std::istringstream a(actual);
    std::string el;
    std::string al;
    int line = 1;
    while (true) {
        const bool more_e = static_cast<bool>(std::getline(e, el));
        const bool more_a = static_cast<bool>(std::getline(a, al));
        if (!more_e && !more_a) {
            break;
        }
        if (more_e != more_a || el != al) {
            return ::testing::AssertionFailure()
                   << name << " differs at line " << line << ":\n  expected: \"" << (more_e ? el : "<end>")
                   << "\"\n  actual:   \"" << (more_a ? al : "<end>") << "\"\n  actual output written to " << path
                   << ".actual";
        }
        ++line;
    }
    return ::testing::AssertionFailure() << name << " differs in line ends; actual output written to " << path
                                         << ".actual";
}
