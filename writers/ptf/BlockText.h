#pragma once

#include <cstddef>
#include <string>

#include "LBString.h"

// What the two kinds of PART block share: the text they are written into, which is the file text
// of the target being generated.
class BlockText {
public:
    // The characters of a string of the host, appended to a block.
    static void append(std::string& text, const LBString& piece) { text.append(piece.getChar()); }

    // Room for more bytes at the end of a text. The room at least doubles, so that many small
    // requests (one per logical part of a file) cost no more than the text's own growth. The
    // request is an estimate: when the system cannot give that much, the text grows as it is
    // written instead.
    static void makeRoom(std::string& text, std::size_t more);
};
