/*
 * Measures how much resident memory writing one large table takes, by running this executable
 * again as a child. The child prints one line with four numbers, and the parent's sscanf must read
 * them in the same order: start, table, peak, file size. When a step fails, the child prints to
 * standard error and returns 1, which leaves the parent no line to parse.
 */
#include "PeakMemory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "LBListOb.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LDPtfWriter.h"
#include "Workloads.h"

namespace {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
std::size_t statusField(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        // The colon check keeps a field from matching a longer name that begins with it. The
        // kernel reports kB, so a line "VmRSS: 2048 kB" returns 2097152.
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
            return static_cast<std::size_t>(std::stoull(line.substr(length + 1))) * 1024;
        }
    }
    return 0;
}

// Sets the peak mark (VmHWM) to the present resident size, so that the peak of building the table
// does not count as the peak of writing it.
bool resetPeakMark()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // Flushed here so that a refused write shows in the stream state that is returned.
    clear.flush();
    return static_cast<bool>(clear);
}

}  // namespace

int runPeakMemoryChild(const char* folder)
{
    const std::size_t start = statusField("VmRSS");
    workload::PartShape shape;
    shape.partRows = 1000000;
    shape.seed = 1000 + 1000000;  // the part of the ptf_file/1000000 case
    auto parts = std::make_unique<LBListOb>(true, false, false);
    parts->add(workload::makeLogPart("BIG_PART", shape).release());
    const std::size_t table = statusField("VmRSS");
    if (!resetPeakMark()) {
        std::fprintf(stderr, "cannot reset the peak mark through /proc/self/clear_refs\n");
        return 1;
    }

    const std::string path = std::string(folder) + "/memory.ptf";
    {
        LBStatus status;
        LDPtfWriter writer(parts.get(), nullptr);
        LBString target(path.c_str());
        if (!writer.init(&target, true, &status)) {
            std::fprintf(stderr, "init failed\n");
            return 1;
        }
        writer.writePtfFile(&status);
        if (status.isFailed()) {
            std::fprintf(stderr, "writePtfFile failed\n");
            return 1;
        }
    }
    // The mark only rises until it is reset, so it still holds the peak of the writing after the
    // writer is destroyed.
    const std::size_t peak = statusField("VmHWM");
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        std::fprintf(stderr, "no file written\n");
        return 1;
    }
    ::unlink(path.c_str());
    std::printf("%zu %zu %zu %zu\n", start, table, peak, static_cast<std::size_t>(info.st_size));
    return 0;
}

PeakMemory measurePeakMemory(const char* self, const std::string& folder)
{
    PeakMemory result;
    // The shell runs this command; the quotes keep a path with spaces as one argument.
    const std::string command = std::string("'") + self + "' " + peakMemoryChildFlag + " '" + folder + "'";
    std::FILE* child = ::popen(command.c_str(), "r");
    if (child == nullptr) {
        result.error = "cannot start " + command;
        return result;
    }
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, child) != nullptr;
    const int status = ::pclose(child);
    // pclose gives a wait status, not the exit code: a child that returns 1 shows as 256 in the
    // error text.
    if (!read || status != 0 ||
        std::sscanf(line, "%zu %zu %zu %zu", &result.startBytes, &result.tableBytes, &result.peakBytes,
                    &result.fileBytes) != 4) {
        result.error = "the child ended with status " + std::to_string(status);
        return result;
    }
    result.valid = true;
    return result;
}
