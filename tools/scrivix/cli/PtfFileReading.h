#pragma once

#include <string>

#include "MarkOptions.h"
#include "PtfModel.h"

// A part table file read as `scrivix read` reads it (readPartTableFile): any marks that the file
// shows (or those given, where it does not show them), LF or CR LF line ends, and the lines it reads
// although the writer would write them otherwise. Where the readings of the marks that the lines
// allow give the same texts, the first that reads the file stands without a trial of its job. A fault
// (the file cannot be read, is not a part table file or breaks off) throws ToolError.
class PtfFileReading {
public:
    static PtfModel read(const std::string& path, const MarkOptions& marks);
};
