/*
 * Makes the folders of a run's targets and, after a failed run, removes those that are still
 * empty.
 */
#include "RunFolders.h"

#include <unistd.h>

#include "LBFile.h"
#include "LBString.h"
#include "OutputFile.h"

namespace scrivix::host {

RunFolders::RunFolders() : made(true, false, false, 0) {}

void RunFolders::makeFor(const std::vector<std::string>& targets)
{
    for (const std::string& target : targets) {
        LBString folder(target.c_str());
        LBFile::normalizePathToUnix(&folder);
        OutputFile::cutToFolder(folder);
        LBFile::recursiveMkdir(folder.getChar(), &made);
    }
}

void RunFolders::removeEmpty() noexcept
{
    // Goes backwards so that children are removed before their parents; rmdir fails on a folder
    // that holds anything, which leaves it in place.
    for (int i = made.getSize(); i-- > 0;) {
        ::rmdir(made.getAt(i)->getChar());
    }
}

}  // namespace scrivix::host
