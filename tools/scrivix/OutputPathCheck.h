#pragma once

class LBStatus;
class LBString;

// The test an output path passes before its file is written, the one the part-table writer makes
// of its targets: the path is turned to "/" in place; its folder is created with its parents when
// missing and must be writable ("104" with the folder); an existing file is taken only with
// overwrite ("138" with the path) and only when writable ("104" with the path).
class OutputPathCheck {
public:
    static bool verify(LBString& path, bool overwrite, LBStatus& status);
    // Adds the message of a failed output and marks the status failed.
    static void reportFailure(LBStatus& status, const char* code, const char* text);

private:
    // The text before the last "/": "." without one, "/" when it is the first character.
    static LBString folderOf(const LBString& path);
};
