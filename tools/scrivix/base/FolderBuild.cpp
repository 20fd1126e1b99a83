#include "FolderBuild.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "LBFile.h"
#include "LBFileFailure.h"
#include "LBListString.h"
#include "LBString.h"
#include "PendingRemovals.h"
#include "StoppingSignals.h"
#include "ToolError.h"
#include "Umask.h"

namespace scrivix::base {

namespace {

std::string reasonOf(int error) { return std::strerror(error); }

std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class Build {
public:
    Build(const std::string& given, const std::vector<std::string>& folders, const std::vector<FolderFile>& files)
        : given(given), folders(folders), files(files)
    {
    }

    void run()
    {
        findPlace();
        {
            // The parents made are the pending removals' before a stopping signal can come.
            const StoppingSignalsBlocked held;
            const std::vector<std::string> madeParents = makeParents();
            try {
                planPaths(madeParents);
                removals = std::make_unique<PendingRemovals>(paths);
            } catch (...) {
                for (auto folder = madeParents.rbegin(); folder != madeParents.rend(); ++folder) {
                    ::rmdir(folder->c_str());
                }
                throw;
            }
            removals->publish();
            if (parentsMade > 0) {
                removals->making(parentsMade - 1);
            }
        }
        try {
            makeHiddenFolder();
            writeContent();
            putInPlace();
        } catch (...) {
            removals->removeMade();
            throw;
        }
        removals->keep();
    }

private:
    // The place is taken through links as the system follows them, but never through a link that
    // another user planted in a folder that anyone may write into, nor through a link to nothing
    // (the base library's rule for every output); an empty folder there, reached through links that
    // may be followed, is replaced where it is.
    void findPlace()
    {
        place = given;
        while (place.size() > 1 && place.back() == '/') {
            place.pop_back();
        }
        LBFileFailure::clear();
        if (LBFile::access(place.c_str(), LBFile::Writable) != 0) {
            const LBFileFailure::Reason reason = LBFileFailure::getLast();
            if (reason == LBFileFailure::ForeignLink || reason == LBFileFailure::DanglingLink) {
                throw ToolError(given,
                                std::string("the folder cannot be made there: ") + LBFileFailure::describe(reason));
            }
        }
        struct stat info {};
        if (::stat(place.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            existed = true;
            existingMode = info.st_mode & 07777;
            struct stat current {};
            inPlace = ::stat(".", &current) == 0 && current.st_dev == info.st_dev && current.st_ino == info.st_ino;
            if (char* real = ::realpath(place.c_str(), nullptr)) {
                place = real;
                std::free(real);
            }
        }
        parent = parentOf(place);
    }

    // The base library makes the missing parents, refusing the links that the place's test refuses on
    // the way, and names the folders that it made: a folder that was there already (a name reached
    // again through "..") is never among them, so that a fault removes only what this build made.
    std::vector<std::string> makeParents()
    {
        LBListString made(true, false, false, 0);
        LBFileFailure::clear();
        if (!LBFile::recursiveMkdir(parent.c_str(), &made)) {
            const int error = LBFileFailure::getLastSystemError();
            throw ToolError(parent, "the folder cannot be made: " +
                                        (error != 0 ? reasonOf(error)
                                                    : std::string(LBFileFailure::describe(LBFileFailure::getLast()))));
        }
        std::vector<std::string> folders;
        for (int i = 0; i < made.getSize(); ++i) {
            folders.emplace_back(made.getAt(i)->getChar(), made.getAt(i)->getByteLength());
        }
        return folders;
    }

    // The parents made, outermost first; the hidden folder beside the place (or, filled in place,
    // inside it); its folders; its files.
    void planPaths(const std::vector<std::string>& madeParents)
    {
        for (const std::string& folder : madeParents) {
            paths.push_back(PendingRemovals::Path{folder, true});
        }
        parentsMade = madeParents.size();
        hidden = (inPlace ? place : parent) + "/." + baseNameOf(place) + kHiddenSuffix;
        paths.push_back(PendingRemovals::Path{hidden, true});
        // The folders given are there even without a file in them.
        for (const std::string& folder : folders) {
            addFolder(hidden + "/" + folder);
        }
        for (const FolderFile& file : files) {
            const std::size_t slash = file.path.find('/');
            if (slash != std::string::npos) {
                addFolder(hidden + "/" + file.path.substr(0, slash));
            }
        }
        firstFile = paths.size();
        for (const FolderFile& file : files) {
            paths.push_back(PendingRemovals::Path{hidden + "/" + file.path, false});
        }
        // Filled in place, the same folders and files in the place itself, where they are moved.
        firstMoved = paths.size();
        if (inPlace) {
            for (std::size_t i = parentsMade + 1; i < firstMoved; ++i) {
                paths.push_back(PendingRemovals::Path{place + paths[i].text.substr(hidden.size()), paths[i].folder});
            }
        }
    }

    void addFolder(const std::string& folder)
    {
        if (std::none_of(paths.begin(), paths.end(),
                         [&](const PendingRemovals::Path& path) { return path.text == folder; })) {
            paths.push_back(PendingRemovals::Path{folder, true});
        }
    }

    // mkdtemp fills in the name; every path below it takes the same name, in place.
    void makeHiddenFolder()
    {
        const std::size_t index = parentsMade;
        // The pending removals must know of the folder before a stopping signal can come.
        const StoppingSignalsBlocked held;
        removals->making(index);
        char* text = removals->text(index);
        if (::mkdtemp(text) == nullptr) {
            throw ToolError(given, "the folder cannot be made beside its place: " + reasonOf(errno));
        }
        hidden = text;
        const std::size_t nameEnd = hidden.size();
        for (std::size_t i = index + 1; i < firstMoved; ++i) {
            std::memcpy(removals->text(i) + nameEnd - std::strlen(kHiddenSuffix) + 1,
                        hidden.c_str() + nameEnd - std::strlen(kHiddenSuffix) + 1, std::strlen(kHiddenSuffix) - 1);
            paths[i].text = removals->text(i);
        }
    }

    void writeContent()
    {
        for (std::size_t i = parentsMade + 1; i < firstFile; ++i) {
            removals->making(i);
            if (::mkdir(paths[i].text.c_str(), 0777) != 0) {
                throw ToolError(given + "/" + paths[i].text.substr(hidden.size() + 1),
                                "the folder cannot be made: " + reasonOf(errno));
            }
        }
        for (std::size_t f = 0; f < files.size(); ++f) {
            removals->making(firstFile + f);
            writeFile(paths[firstFile + f].text, files[f]);
        }
        const int folder = ::open(hidden.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool flushed = folder >= 0 && ::syncfs(folder) == 0;
        const int error = errno;
        if (folder >= 0) {
            ::close(folder);
        }
        if (!flushed) {
            throw ToolError(given, "cannot be flushed to disk: " + reasonOf(error));
        }
    }

    void writeFile(const std::string& path, const FolderFile& file)
    {
        const std::string shown = given + "/" + file.path;
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            throw ToolError(shown, "cannot be written: " + reasonOf(errno));
        }
        const char* data = file.text.data();
        std::size_t left = file.text.size();
        while (left > 0) {
            const ssize_t written = ::write(descriptor, data, left);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                const int error = written < 0 ? errno : ENOSPC;
                ::close(descriptor);
                throw ToolError(shown, "cannot be written: " + reasonOf(error));
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        if (::close(descriptor) != 0) {
            throw ToolError(shown, "cannot be written: " + reasonOf(errno));
        }
    }

    // The hidden folder takes the permission bits of a folder made here (or of the empty one it
    // replaces), and then the place; the parent is flushed, so that the move stays.
    void putInPlace()
    {
        if (inPlace) {
            fillInPlace();
            return;
        }
        const mode_t mode = existed ? existingMode : (0777 & ~currentUmask());
        if (::chmod(hidden.c_str(), mode) != 0) {
            throw ToolError(given, "cannot be made: " + reasonOf(errno));
        }
        if (::rename(hidden.c_str(), place.c_str()) != 0) {
            throw ToolError(given, "cannot be put in its place: " + reasonOf(errno));
        }
        removals->keep();
        const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }

    // The current folder is filled, not replaced, so that whoever works in it (a shell) stays in a
    // folder that is there: the hidden folder was made inside it, and its entries are moved out of
    // it, the folders first, so that a file that names them comes last; then it goes.
    void fillInPlace()
    {
        removals->making(paths.size() - 1);
        std::vector<std::string> entries;
        for (std::size_t i = parentsMade + 1; i < firstMoved; ++i) {
            const std::string entry = paths[i].text.substr(hidden.size() + 1);
            if (entry.find('/') == std::string::npos) {
                entries.push_back(entry);
            }
        }
        std::stable_partition(entries.begin(), entries.end(), [&](const std::string& entry) {
            return std::any_of(paths.begin() + static_cast<std::ptrdiff_t>(parentsMade + 1),
                               paths.begin() + static_cast<std::ptrdiff_t>(firstFile),
                               [&](const PendingRemovals::Path& path) { return path.text == hidden + "/" + entry; });
        });
        for (const std::string& entry : entries) {
            if (::rename((hidden + "/" + entry).c_str(), (place + "/" + entry).c_str()) != 0) {
                throw ToolError(given + "/" + entry, "cannot be put in its place: " + reasonOf(errno));
            }
        }
        if (::rmdir(hidden.c_str()) != 0) {
            throw ToolError(given, "cannot be filled: " + reasonOf(errno));
        }
        removals->keep();
        const int folder = ::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }

    // mkdtemp's pattern after the place's name.
    static constexpr char kHiddenSuffix[] = ".XXXXXX";

    const std::string& given;
    const std::vector<std::string>& folders;
    const std::vector<FolderFile>& files;
    std::string place;
    std::string parent;
    bool existed = false;
    bool inPlace = false;  // the place is the current folder, filled rather than replaced
    mode_t existingMode = 0;
    std::vector<PendingRemovals::Path> paths;
    std::size_t parentsMade = 0;
    std::size_t firstFile = 0;
    std::size_t firstMoved = 0;  // the paths in the place itself, where it is filled in place
    std::string hidden;
    std::unique_ptr<PendingRemovals> removals;
};

}  // namespace

void FolderBuild::make(const std::string& place, const std::vector<std::string>& folders,
                       const std::vector<FolderFile>& files)
{
    Build(place, folders, files).run();
}

}  // namespace scrivix::base
