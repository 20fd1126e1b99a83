/*
 * Keeps the earlier directory as an open descriptor, not a path, so returning works even if it was
 * renamed meanwhile; objects must be destroyed in reverse order of creation.
 */
#include "FuzzWorkingFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include "FuzzScratch.h"

FuzzWorkingFolder::FuzzWorkingFolder(const std::string& folder, const char* target)
    : previous(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)), target(target)
{
    if (previous < 0 || ::chdir(folder.c_str()) != 0) {
        propertyFailed(target, "cannot enter the folder " + folder);
    }
}

FuzzWorkingFolder::~FuzzWorkingFolder()
{
    if (::fchdir(previous) != 0) {
        propertyFailed(target, "cannot return to the working directory");
    }
    ::close(previous);
}
