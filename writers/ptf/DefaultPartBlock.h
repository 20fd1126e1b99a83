#pragma once

#include <cstddef>
#include <string>

#include "LBString.h"

// The text of a default part block: a PART block made from the host's property template, not from
// a logical part. It names the part, lists the template's global properties as lines of their own
// and holds a single header line, the key properties left of " = " and the injected properties
// right of it; it has no part rows and no padding. It is appended to a text it is handed.
class DefaultPartBlock {
public:
    // The writer's separation character and delimiter, used whole; both must outlive the block.
    DefaultPartBlock(const LBString& separationChar, const LBString& delimiterChar);

    // Appends the block of partName, as given, to text. The template is looked up anew each time.
    void append(const LBString& partName, std::string& text);

    // Room in text for blocks more blocks like one of blockBytes. Every default part block holds
    // the same template sections, so one block tells the size of the others.
    static void makeRoomForMore(std::string& text, std::size_t blockBytes, std::size_t blocks);

private:
    const LBString& separationChar;
    const LBString& delimiterChar;
};
