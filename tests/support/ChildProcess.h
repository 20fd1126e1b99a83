#pragma once

#include <cstddef>
#include <functional>
#include <string>

#if !defined(_WIN32)

// Runs work in a forked child, after prepare has set the child up (prepare returns false when it
// cannot), and hands back the text that work returns. A child that cannot be set up or does not
// exit normally gives "child failed: ..." instead.
std::string runInChild(const std::function<bool()>& prepare, const std::function<std::string()>& work);

// For prepare: files of the calling process may not grow beyond bytes, and SIGXFSZ is ignored, so
// that an oversized write fails with EFBIG instead of killing the process.
bool limitFileSize(std::size_t bytes);

// For prepare: the calling process can start no thread and no process (a limit of 0 processes of
// its user). The limit binds only a user without special rights (see runUnprivileged).
bool forbidNewThreads();

#endif
