/*
 * Checks the marks, loads the file's bytes and parses them, so that an empty mark is reported
 * before the file is touched.
 */
#include "PtfFileReading.h"

#include "FileBytes.h"
#include "PartTableFileReading.h"

PtfModel PtfFileReading::read(const std::string& path, const MarkOptions& marks)
{
    marks.check();
    FileBytes bytes;
    bytes.readOrThrow(path);
    return scrivix::read::readPartTableFile(bytes.view(), path, marks.separation, marks.delimiter,
                                            scrivix::read::Check::ToChoose)
        .model;
}
