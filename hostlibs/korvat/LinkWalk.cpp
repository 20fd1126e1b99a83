#include "LinkWalk.h"

#include <cerrno>
#include <deque>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// As many links as the system follows on one path before it gives ELOOP.
constexpr int mostLinks = 40;

struct Name {
    std::string text;
    bool fromLink;  // taken from a link's text rather than from the given path
};

// The path's names in order; empty names and "." name nothing and are left out.
void pushNames(const std::string& path, bool fromLink, std::deque<Name>& into)
{
    std::deque<Name> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string name = path.substr(start, end - start);
        if (!name.empty() && name != ".") {
            names.push_back(Name{name, fromLink});
        }
        start = end + 1;
    }
    into.insert(into.begin(), names.begin(), names.end());
}

bool endsAtAFolder(const std::string& path)
{
    const std::size_t cut = path.rfind('/');
    const std::string last = cut == std::string::npos ? path : path.substr(cut + 1);
    return last.empty() || last == "." || last == "..";
}

bool readLink(const std::string& path, std::size_t sizeHint, std::string* text)
{
    std::string buffer(sizeHint + 1 > 256 ? sizeHint + 1 : 256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), &buffer[0], buffer.size());
        if (length < 0) {
            return false;
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            text->swap(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// A link in a folder that anyone may write into and only an entry's owner may delete from is
// followed only when it is the follower's own or the folder owner's: another user may have put it
// there to lead this user's writes wherever that user wants.
bool isForeignLinkIn(const struct stat& folder, const struct stat& link)
{
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

class Walker {
public:
    Walker(const std::string& path, bool followLast, std::vector<std::string>* madeFolders)
        : followLast(followLast), madeFolders(madeFolders), absolute(!path.empty() && path[0] == '/')
    {
        result.reached = false;
        result.exists = false;
        result.namesAFolder = endsAtAFolder(path);
        result.reason = LBFileFailure::None;
        result.systemError = 0;
        pushNames(path, false, pending);
    }

    LinkWalk::Result run()
    {
        while (!pending.empty()) {
            const Name name = pending.front();
            pending.pop_front();
            if (!step(name, pending.empty())) {
                return result;
            }
        }
        if (result.namesAFolder && !isFolder(current())) {
            failed(LBFileFailure::NotAFolder, ENOTDIR);
            return result;
        }
        result.reached = true;
        result.exists = true;
        result.path = current();
        return result;
    }

private:
    // One name: false when the walk ends with it, its result set (a failure, or a last name that
    // does not exist).
    bool step(const Name& name, bool last)
    {
        if (name.text == "..") {
            // The names walked are folders without links, so their parent is the name before.
            if (!walked.empty() && walked.back() != "..") {
                walked.pop_back();
            } else if (!absolute) {
                walked.push_back(name.text);
            }
            return true;
        }
        const std::string candidate = joined(name.text);
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) != 0) {
            return missing(name, last, candidate, errno, info);
        }
        if (S_ISLNK(info.st_mode) && (!last || followLast || result.namesAFolder)) {
            return follow(candidate, info);
        }
        if (!last && !S_ISDIR(info.st_mode)) {
            failed(LBFileFailure::NotAFolder, ENOTDIR);
            return false;
        }
        walked.push_back(name.text);
        return true;
    }

    bool missing(const Name& name, bool last, const std::string& candidate, int error, struct stat& info)
    {
        if (error != ENOENT) {
            failed(LBFileFailure::reasonOfSystemError(error), error);
            return false;
        }
        if (name.fromLink) {
            failed(LBFileFailure::DanglingLink, 0);
            return false;
        }
        if (madeFolders != nullptr) {
            return make(name, candidate, info);
        }
        if (!last || result.namesAFolder) {
            failed(LBFileFailure::NotFound, ENOENT);
            return false;
        }
        result.reached = true;
        result.exists = false;
        result.path = candidate;
        return false;
    }

    // The folder is listed before it is made, so that no folder is made that the list lacks, even
    // when memory runs out. Someone else may make it meanwhile: it is then walked as found.
    bool make(const Name& name, const std::string& candidate, struct stat& info)
    {
        madeFolders->push_back(candidate);
        if (::mkdir(candidate.c_str(), 0777) == 0) {
            walked.push_back(name.text);
            return true;
        }
        const int error = errno;
        madeFolders->pop_back();
        if (error == EEXIST && ::lstat(candidate.c_str(), &info) == 0) {
            if (S_ISLNK(info.st_mode)) {
                return follow(candidate, info);
            }
            if (S_ISDIR(info.st_mode) || pending.empty()) {
                walked.push_back(name.text);
                return true;
            }
            failed(LBFileFailure::NotAFolder, ENOTDIR);
            return false;
        }
        failed(LBFileFailure::reasonOfSystemError(error), error);
        return false;
    }

    // The link's text takes the link's place among the names still to walk.
    bool follow(const std::string& link, const struct stat& info)
    {
        struct stat folder {};
        const std::string holder = current();
        if (::stat(holder.c_str(), &folder) != 0) {
            const int error = errno;
            failed(LBFileFailure::reasonOfSystemError(error), error);
            return false;
        }
        if (isForeignLinkIn(folder, info)) {
            failed(LBFileFailure::ForeignLink, 0);
            return false;
        }
        if (++linksFollowed > mostLinks) {
            failed(LBFileFailure::TooManyLinks, ELOOP);
            return false;
        }
        std::string text;
        if (!readLink(link, static_cast<std::size_t>(info.st_size), &text)) {
            const int error = errno;
            failed(LBFileFailure::reasonOfSystemError(error), error);
            return false;
        }
        if (text.empty()) {
            failed(LBFileFailure::DanglingLink, 0);
            return false;
        }
        if (text[0] == '/') {
            absolute = true;
            walked.clear();
        }
        pushNames(text, true, pending);
        return true;
    }

    void failed(LBFileFailure::Reason reason, int error)
    {
        result.reached = false;
        result.reason = reason;
        result.systemError = error;
    }

    static bool isFolder(const std::string& path)
    {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    // The names walked so far: "/" or "." before the first.
    std::string current() const
    {
        if (walked.empty()) {
            return absolute ? "/" : ".";
        }
        std::string text;
        for (const std::string& name : walked) {
            if (absolute || !text.empty()) {
                text += '/';
            }
            text += name;
        }
        return text;
    }

    std::string joined(const std::string& name) const
    {
        if (walked.empty()) {
            return absolute ? "/" + name : name;
        }
        return current() + "/" + name;
    }

    const bool followLast;
    std::vector<std::string>* const madeFolders;
    bool absolute;
    std::deque<Name> pending;
    std::vector<std::string> walked;
    int linksFollowed = 0;
    LinkWalk::Result result;
};

}  // namespace

LinkWalk::Result LinkWalk::walk(const std::string& path, bool followLast, std::vector<std::string>* madeFolders)
{
    if (path.empty()) {
        LinkWalk::Result result{false, false, std::string(), false, LBFileFailure::NotFound, ENOENT};
        return result;
    }
    return Walker(path, followLast, madeFolders).run();
}
