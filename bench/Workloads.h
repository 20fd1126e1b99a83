#pragma once

// Data of the benchmark cases, built the way the host builds it: logical parts with their part row
// tables, default part names with the property template, and cells with ports. Every generator is
// deterministic, so that two runs measure the same bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LBListOb.h"
#include "LDCell.h"
#include "LDPtfLogPart.h"
#include "PropertyTemplate.h"

namespace workload {

// A small deterministic generator (splitmix64), the same sequence on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}
    std::uint64_t next();
    // 0 .. bound-1
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(next() % bound); }

private:
    std::uint64_t state;
};

// The shape of one logical part's table. Columns: 0 unused, 1 the comment, then the key, injected and
// additional columns in that order. Rows 0 to 2 hold names, defaults and optional marks; rows 3 and on
// are the part rows.
struct PartShape {
    int partRows = 1000;
    int keyColumns = 3;
    int injectedColumns = 3;
    int additionalColumns = 2;
    int globalProperties = 4;
    std::uint64_t seed = 1;
    // Cells of 1 to about 12 characters (a parts list as it is usually kept) instead of 1 to about 30.
    bool shortCells = false;
};

// The cells of one table, row by row: mixed lengths (1 to about 30 characters), about one cell in
// eight with multi-byte UTF-8 (Ω, ±, µ, °, ü, CJK), a few optional key properties, additional cells
// that are often empty, comments that are mostly empty, sometimes free text and sometimes equal to the
// generated row name (so that the comment check clears them).
std::vector<std::vector<std::string>> makeTableCells(const std::string& partName, const PartShape& shape);

// A logical part holding a table of those cells (moved in), its column ranges and global properties.
std::unique_ptr<LDPtfLogPart> makeLogPart(const std::string& partName, const PartShape& shape,
                                          std::vector<std::vector<std::string>>&& cells);
std::unique_ptr<LDPtfLogPart> makeLogPart(const std::string& partName, const PartShape& shape);

// A list that owns its logical parts.
std::unique_ptr<LBListOb> makePartList(int parts, const PartShape& shape);

// The given number of properties of a property template, of mixed contexts ("0" to "3" and a few
// others), about a third of them without a value.
std::vector<TemplateProperty> templateProperties(int properties);

// The default part names in the row shape: a heading row, then one row per name.
std::unique_ptr<LBListOb> makeDefaultPartNames(int names);

// A cell with the given number of module ports, each a bus of bitsPerPort bits; every bit has an
// associated element, so every module port becomes one holder. A mix of Verilog modes, directions,
// sized ports and names that the Verilog rules rewrite.
std::unique_ptr<LDCell> makeCell(int modulePorts, int bitsPerPort);

// RFC 4180 text of a table (fields quoted where needed, CRLF line ends).
std::string toCsv(const std::vector<std::vector<std::string>>& cells);

}  // namespace workload
