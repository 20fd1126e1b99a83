#pragma once

#include <string>

#include "MarkOptions.h"
#include "PtfModel.h"

// A part table file read as `scrivix read` reads it: any marks that the file shows (or those
// given, where it does not show them), LF or CR LF line ends, and the lines it reads although the
// writer would write them otherwise. Of the readings of the marks that the lines allow, the first
// that reads the file stands when the others only differ in blanks before the delimiter, which
// gives the same texts; where they differ in the separation character, the first one whose job
// writes the file again exactly stands, else the first that reads it. A fault (the file cannot be
// read, is not a part table file or breaks off) throws ToolError.
class PtfFileReading {
public:
    static PtfModel read(const std::string& path, const MarkOptions& marks);
};
