#pragma once

#include <string>

#include "Job.h"

// RFC 4180 text of a table, as CsvTableReader reads it back cell for cell: fields joined by ",",
// every row ended by CR LF. A field is quoted with '"', its quotes doubled, when it holds a comma, a
// quote or a line break; so is a row's only field when it is empty (an empty line is a row without
// cells) and a first field that starts with a byte-order mark (which the reader skips). Every other
// field stands as it is, blanks included, so that a table reads well in an editor and a diff.
class CsvTableWriter {
public:
    static std::string text(const Job::Rows& rows);

private:
    static bool needsQuotes(const std::string& field);
    static void appendQuoted(std::string& text, const std::string& field);
};
