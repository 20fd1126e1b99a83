#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivix::job {

class JsonNode;

// The values of a job that the writers write into a line of their files: a part table file, an import
// profile, a Verilog file. Each is a file of lines of text, whose lines may hold the tab (a profile's
// delimiter may be one, the writers indent with it) but no other C0 control character (U+0000 to
// U+001F): LF and CR end a line, and the others (form feed, escape, ...) are no text of one. A value
// that holds one is a fault of the job, at its place, before anything is written.
class LineText {
public:
    enum class File { PartTable, ImportProfile, Verilog };

    static constexpr std::size_t npos = std::string_view::npos;

    // The offset of the first character of text that a line cannot hold; npos where there is none.
    static std::size_t unwritableAt(std::string_view text);
    // The fault of such a character: "a line break, which a line of a part table file cannot hold".
    static std::string problem(char unwritable, File file);
    // The text of node, a string of the job, where a line of file can hold it; else the fault at node.
    static std::string of(const JsonNode& node, File file);
};

}  // namespace scrivix::job
