/*
 * Makes a randomly numbered folder under the system's temporary directory, hands a path in it to
 * linkToNullDevice, and removes the folder with its contents on destruction.
 */
#include "DiscardingTarget.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "NullDeviceLink.h"
#include "ToolError.h"

namespace scrivix::read {

using base::ToolError;

namespace fs = std::filesystem;

DiscardingTarget::DiscardingTarget() : folder(makeScratchFolder()), file(folder + "/check.ptf")
{
    linkToNullDevice(file);
}

DiscardingTarget::~DiscardingTarget()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor; remove_all
    // deletes a link itself, not its target.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

const std::string& DiscardingTarget::path() const { return file; }

std::string DiscardingTarget::makeScratchFolder()
{
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) {
        throw ToolError("scrivix read", "no folder for temporary files: " + error.message());
    }
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("scrivix-read-" + std::to_string(random() % 1000000000000ULL));
        // False without an error means that the name is taken, so another number is tried.
        if (fs::create_directory(candidate, error)) {
            return candidate.generic_string();
        }
    }
    throw ToolError((base / "scrivix-read-*").generic_string(), "cannot be created: " + error.message());
}

}  // namespace scrivix::read
