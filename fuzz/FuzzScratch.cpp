/*
 * Keeps one scratch directory per process and turns a failed check into an abort. The other
 * FuzzScratch methods reach the directory through folder(), so whichever is called first creates
 * it. std::abort runs no static destructors, so a run that ends in propertyFailed leaves its
 * directory on disk.
 */
#include "FuzzScratch.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string baseFolder()
{
    std::error_code error;
    if (fs::is_directory("/dev/shm", error)) {
        return "/dev/shm";
    }
    // An empty TMPDIR counts as unset; otherwise the pattern would begin at the root directory.
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') {
        return tmp;
    }
    return "/tmp";
}

struct Scratch {
    std::string path;

    Scratch()
    {
        // mkdtemp overwrites the six X in place, so the string must be writable and afterwards
        // holds the real name.
        std::string pattern = baseFolder() + "/scrivix-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("scrivix fuzz: mkdtemp");
            std::abort();
        }
        path = pattern;
    }

    ~Scratch()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

}  // namespace

const std::string& FuzzScratch::folder()
{
    static Scratch scratch;
    return scratch.path;
}

// Every folder below the scratch folder gets back its owner's rights, so that remove_all can empty
// it; a link is never followed, since what it points to may lie anywhere (a link to /dev/null that a
// killed run left, say).
void FuzzScratch::clear()
{
    std::error_code error;
    // The iterator enters a folder only on increment, after the body has restored its rights, so
    // locked folders nested in each other open one level at a time.
    for (fs::recursive_directory_iterator it(folder(), fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (fs::is_directory(it->symlink_status(ignored))) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                            ignored);
        }
    }
    for (fs::directory_iterator it(folder(), error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

std::vector<std::string> FuzzScratch::contents()
{
    std::vector<std::string> found;
    std::error_code error;
    const fs::path root(folder());
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        found.push_back(fs::relative(it->path(), root, error).generic_string());
    }
    // Directory order is unspecified; sorting makes two listings comparable.
    std::sort(found.begin(), found.end());
    return found;
}

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        propertyFailed("scratch", "cannot read " + path);
    }
    std::ostringstream text;
    // An empty file sets failbit on text, yet str() still returns "".
    text << in.rdbuf();
    return text.str();
}

void propertyFailed(const char* target, const std::string& what)
{
    std::fprintf(stderr, "%s: property failed: %s\n", target, what.c_str());
    // abort need not flush stdio buffers.
    std::fflush(stderr);
    std::abort();
}
