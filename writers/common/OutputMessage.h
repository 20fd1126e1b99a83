#pragma once

// The messages that the writers, and the tool that stands in for their host, report about an output
// file: every one has the domain "znt" and one of these codes. The wording of each code is the host's.
struct OutputMessage {
    static constexpr const char* domain = "znt";
    // A part table file (or a file of the tool's own) or its folder cannot be written.
    static constexpr const char* fileNotWritten = "104";
    // The import profile or its folder cannot be written.
    static constexpr const char* profileNotWritten = "105";
    // A file exists at the path and overwriting is not allowed.
    static constexpr const char* fileExists = "138";
};
