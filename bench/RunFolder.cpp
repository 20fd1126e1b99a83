/*
 * Holds the path of one process-wide folder, set by makeRunFolder and read by runFolder and
 * nullTarget, so makeRunFolder has to come first. A folder or link that cannot be made ends the
 * process with status 2. The file helpers take full paths and leave failure to their caller:
 * fileSize gives 0, writeWholeFile gives false, and removeTree prints a message and goes on.
 */
#include "RunFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace bench {

namespace {

std::string g_dir;  // the run's folder

}  // namespace

void makeRunFolder(const std::string& requested)
{
    std::string parent = requested;
    if (parent.empty()) {
        const char* env = std::getenv("SCRIVIX_BENCH_DIR");
        if (env == nullptr || *env == '\0') {
            env = std::getenv("TMPDIR");
        }
        parent = (env != nullptr && *env != '\0') ? env : "/tmp";
    }
    std::string pattern = parent + "/scrivix-bench.XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable copy that ends in a
    // null character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        std::fprintf(stderr, "scrivix_bench: cannot create a folder in %s: %s\n", parent.c_str(), std::strerror(errno));
        std::exit(2);
    }
    g_dir = buffer.data();
}

const std::string& runFolder() { return g_dir; }

const std::string& nullTarget()
{
    // The static's initializer runs once; a second symlink call would fail because the link
    // exists.
    static const std::string path = [] {
        const std::string link = g_dir + "/null.ptf";
        if (::symlink("/dev/null", link.c_str()) != 0) {
            std::fprintf(stderr, "scrivix_bench: symlink %s: %s\n", link.c_str(), std::strerror(errno));
            std::exit(2);
        }
        return link;
    }();
    return path;
}

void removeTree(const std::string& path)
{
    const std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "scrivix_bench: could not remove %s\n", path.c_str());
    }
}

std::size_t fileSize(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeWholeFile(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // The file is closed after a short write too, and a failing fclose counts, since buffered
    // bytes may reach the file only then.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace bench
