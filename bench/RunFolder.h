#pragma once

// The run's folder, which holds every file of the suite, and the few file operations of the cases.

#include <cstddef>
#include <string>

namespace bench {

// Makes a fresh folder below requested, or when that is empty below $SCRIVIX_BENCH_DIR (else $TMPDIR,
// else /tmp); exits when it cannot be made.
void makeRunFolder(const std::string& requested);

// The folder that makeRunFolder made.
const std::string& runFolder();

// A link to /dev/null in the run's folder: a target that passes the path test for any user and that
// the output stream writes in place, so that a case measures the generation of the text and the
// hand-over of the bytes, not the file system. Made on first use.
const std::string& nullTarget();

void removeTree(const std::string& path);

// 0 when there is no such file.
std::size_t fileSize(const std::string& path);

std::string readWholeFile(const std::string& path);

bool writeWholeFile(const std::string& path, const std::string& text);

}  // namespace bench
