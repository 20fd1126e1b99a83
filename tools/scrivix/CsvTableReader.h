#pragma once

#include <cstddef>
#include <string>

#include "Job.h"

class ProgressDisplay;
struct csv_parser;

// Reads an RFC 4180 table (UTF-8) into rows with libcsv in strict mode. LF, CR and CR LF end a line;
// a line break inside a quoted field belongs to the field; an empty line is a row without cells; a
// byte-order mark at the start is skipped; blanks are kept. A fault throws JobError naming
// NAME:LINE:COLUMN.
class CsvTableReader {
public:
    explicit CsvTableReader(std::string name, ProgressDisplay* progress = nullptr);

    Job::Rows parse(const std::string& bytes);

private:
    static void onField(void* field, std::size_t size, void* self);
    static void onRowEnd(int terminator, void* self);

    void checkEncoding(const std::string& bytes, std::size_t start) const;
    void feed(csv_parser& parser, const std::string& bytes, std::size_t start);
    void finish(csv_parser& parser, const std::string& bytes, std::size_t start);
    void endRow(int terminator);
    [[noreturn]] void fail(const std::string& bytes, std::size_t start, std::size_t offset,
                           const std::string& problem) const;

    std::string name;
    ProgressDisplay* progress;
    Job::Rows rows;
    Job::Row row;
    bool rowHasFields = false;
    int previousTerminator = 0;
    std::size_t fieldsRead = 0;
    std::size_t openingQuote = 0;  // offset of the quote that opened the field being read
};
