#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LDCell.h"
#include "LDEntityWriter.h"
#include "LDPort.h"

// Port objects as the data model holds them. A bit is selected through its associated list (one
// element) or its qualifier list (elements answering the given booleans), or not selected at all.
LDPort* associatedBit(const char* name, const char* vlogMode, int direction);
LDPort* qualifiedBit(const char* name, const char* vlogMode, int direction, const std::vector<bool>& qualifiers);
LDPort* unselectedBit(const char* name, const char* vlogMode = "", int direction = LDPort::Input);

// The counter cell COUNTER and the eight-bit buffer cell BUF8.
std::unique_ptr<LDCell> counterCell();
std::unique_ptr<LDCell> buf8Cell();

// The lines that the writer holds, in order.
std::vector<std::string> linesOf(LDEntityWriter& writer);
// The lines of one cell, from a new writer run through the data model's traversal.
std::vector<std::string> entityLinesOf(LDCell& cell);

// The lines expected of those two cells.
std::vector<std::string> counterLines();
std::vector<std::string> buf8Lines();

// Everything from both vectors, a then b.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b);
// The module text: every line followed by "\n".
std::string moduleText(const std::vector<std::string>& lines);
