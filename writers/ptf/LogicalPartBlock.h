#pragma once

#include <string>

#include "LBString.h"

class LDPtfLogPart;

// The text of the PART block of one logical part: the PART line and the part's global properties,
// the header line that names the key and injected properties of its part row table, one line per
// part row, and END_PART. Key and injected entries are padded to one width per column, so that they
// line up in all lines of the block; the widths come from a measuring pass over the whole table
// that runs before the header line is written.
//
// The block reads the logical part and its table, and changes the table in one way: a comment that
// only repeats its row's generated name is cleared there. It is appended to a text it is handed.
class LogicalPartBlock {
public:
    // The writer's separation character, which encloses names and values, and its delimiter, which
    // separates the entries of a section; texts of any length, used whole. Both must outlive the
    // block.
    LogicalPartBlock(const LBString& separationChar, const LBString& delimiterChar);

    // Appends the block of part to text.
    void append(LDPtfLogPart* part, std::string& text);

private:
    const LBString& separationChar;
    const LBString& delimiterChar;
};
