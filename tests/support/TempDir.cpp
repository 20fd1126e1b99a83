/*
 * Gives a test a uniquely named folder under the system's temporary folder, plus whole-file
 * helpers. The constructor fixes root, which path() and file() hand out; the destructor restores
 * the owner's rights below it before deleting the tree. The constructor, readFile and writeFile
 * throw on failure, while removal drops its errors, since a destructor must not throw.
 */
#include "TempDir.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Gives the owner every right on the folders below root, so that remove_all can empty them. A link
// is never followed: what it points to may lie anywhere and is no business of the test's folder.
void makeRemovable(const fs::path& root)
{
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(root, error))) {
        return;
    }
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, error);
    // A folder gets its rights when the loop visits it, before increment descends into it, so even
    // one left with mode 000 can be listed. An error while stepping ends the loop instead of
    // throwing.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::file_status own = it->symlink_status(error);
        if (fs::is_symlink(own)) {
            continue;
        }
        if (fs::is_directory(own)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                            error);
        }
#if defined(_WIN32)
        // A read-only file cannot be deleted on Windows: clear its read-only attribute.
        else {
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow,
                            error);
        }
#endif
    }
}

}  // namespace

TempDir::TempDir()
{
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::ostringstream name;
    name << "scrivix-test-" << stamp << "-" << counter++;
    fs::path dir = fs::temp_directory_path() / name.str();
    fs::create_directories(dir);
    // The umask narrows what create_directories gives, so the rights are set explicitly; otherwise
    // a child running as another user could be unable to write here.
    fs::permissions(dir, fs::perms::all);
    root = dir.generic_string();
}

TempDir::~TempDir()
{
    std::error_code error;
    makeRemovable(root);
    fs::remove_all(root, error);
}

const std::string& TempDir::path() const { return root; }

std::string TempDir::file(const std::string& relative) const { return root + "/" + relative; }

std::string readFile(const std::string& path)
{
    std::ifstream in(fs::u8path(path), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

bool fileExists(const std::string& path)
{
    // symlink_status looks at the link itself, so a dangling link counts as existing.
    std::error_code error;
    return fs::exists(fs::symlink_status(fs::u8path(path), error));
}
