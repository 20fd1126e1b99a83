#pragma once

class LBListString;
class LBStatus;
class LBString;

// What the writers and the tool do alike for an output file: test its path, report a failure into
// the host's status, copy an output line list, and write a whole text in place of the file. Uses
// the base library alone. Internal: built into the library and the tool, never exported.
class OutputFile {
public:
    // The codes that a failed path test reports.
    struct Codes {
        // The folder cannot be created or written, or an existing file cannot be written although
        // overwriting is allowed.
        const char* notWritable;
        // A file exists at the path and overwriting is not allowed.
        const char* exists;
    };

    // The path test, the folder before the file. The path is turned to "/" separators in place and
    // keeps that form whatever follows. Its folder is the text before the last "/" ("/" when that
    // is the first character, "." for a bare name); a missing folder is created with its missing
    // parents and stays, whatever the rest finds; an existing one must be writable. A file at the
    // path is taken only with overwrite, and only when it is writable. A failure reports one message
    // (notWritable with the folder, or with the path for the file; exists with the path) and gives
    // false.
    static bool checkPath(LBString* path, bool overwrite, const Codes& codes, LBStatus* status);

    // A new message of domain "znt" with the code, the text and two null arguments, added to the
    // status, which is then marked failed; nothing without a status. Never throws: when there is
    // no memory for the message, the status is still marked failed. Gives false, so that a failing
    // test can end with it.
    static bool reportFailure(LBStatus* status, const char* code, const char* text) noexcept;

    // A new list that owns a copy of every string of source, in order, constructed with the flags
    // (true, secondFlag, false, 0). A null entry becomes an empty string.
    static LBListString* copyOfLines(const LBListString& source, bool secondFlag);

    // The text, whole, becomes the content of the file at path: written through an output stream
    // and put in place of the old file by its close. When the write or the close fails, the file
    // is as it was, the code is reported with the path and the result is false.
    static bool writeWhole(const char* path, const char* text, const char* code, LBStatus* status);

    // The path test's folder of a path with "/" separators, in place: the text before the last "/",
    // "/" when that is the first character, "." for a bare name.
    static void cutToFolder(LBString& path);
};
