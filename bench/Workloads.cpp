/*
 * Builds benchmark data from seeds alone, so equal arguments give equal bytes. Text cells are
 * drawn first by makeTableCells, and makeLogPart moves them into a table and tells the part which
 * columns hold which kind of property; makePartList repeats this per part with its own seed. The
 * cells can also go through toCsv, giving the same table as text. Each draw from Random advances
 * its state, so adding, removing or reordering a draw changes every cell drawn after it.
 */
#include "Workloads.h"

#include <algorithm>
#include <cctype>

#include "LBNameValue.h"
#include "LBTableEx.h"
#include "LDPort.h"
#include "LDPortBundled.h"

namespace workload {

// The state only steps by a constant, wrapping modulo 2^64, and the mixing works on the copy z.
// Seed 0 is therefore as usable as any other.
std::uint64_t Random::next()
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

const char* const asciiWords[] = {"10K",  "4.7K", "SOIC", "QFN",      "R0402",   "THIN FILM", "X7R",
                                  "FAST", "SLOW", "PULL", "TANTALUM", "CERAMIC", "LOW-ESR",   "AEC-Q200",
                                  "1%",   "5%",   "TR",   "BULK",     "SMD",     "THT",       "GENERAL PURPOSE"};
const char* const utf8Words[] = {"10kΩ", "±5%", "µPD", "85°C", "Überlast", "電源", "Ø3mm", "½W"};

// Takes two draws: one chance in eight picks the UTF-8 list, then the second draw picks the entry.
// Both lists can grow freely because their lengths come from sizeof.
std::string word(Random& random)
{
    if (random.below(8) == 0) {
        return utf8Words[random.below(sizeof utf8Words / sizeof *utf8Words)];
    }
    return asciiWords[random.below(sizeof asciiWords / sizeof *asciiWords)];
}

// One cell: one to three words with a number, so lengths run from 1 to about 30 characters.
std::string cellText(Random& random)
{
    std::string text = word(random);
    // 0 to 3 further pieces, each joined by a dash or a space and being a number or another word,
    // as in "10K-482 SMD".
    const std::uint32_t extra = random.below(4);
    for (std::uint32_t i = 0; i < extra; ++i) {
        text += random.below(2) ? "-" : " ";
        if (random.below(2)) {
            text += std::to_string(random.below(100000));
        } else {
            text += word(random);
        }
    }
    return text;
}

const char* const shortWords[] = {"10K", "4K7", "1%",   "5%",  "X7R", "0402", "0603", "TR", "SMD",
                                  "QFN", "1u",  "100n", "22p", "NC",  "HF",   "L",    "2A", "50V"};
const char* const shortUtf8Words[] = {"10Ω", "±5%", "µF", "85°", "Ø3", "½W"};

// A short cell: one word, sometimes with a number of up to three digits, a comma or a double
// quote (so that its CSV field is quoted, the quote doubled).
std::string shortCellText(Random& random)
{
    std::string text = random.below(8) == 0
                           ? shortUtf8Words[random.below(sizeof shortUtf8Words / sizeof *shortUtf8Words)]
                           : shortWords[random.below(sizeof shortWords / sizeof *shortWords)];
    // Of 64 values, 0 to 15 add a number (a quarter of the cells), 16 adds a comma, 17 a double
    // quote, and the other 46 leave the word bare.
    const std::uint32_t extra = random.below(64);
    if (extra < 16) {
        text += "-" + std::to_string(random.below(1000));
    } else if (extra == 16) {
        text += ",2";
    } else if (extra == 17) {
        text += "\"";
    }
    return text;
}

// Changes only the bytes A to Z. The bytes of a multi-byte UTF-8 character lie outside that range,
// so "10KΩ" becomes "10kΩ" and stays valid.
std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

// The default shape gives keys in columns 2 to 4, injected properties in 5 to 7 and additional
// ones in 8 and 9, ten columns in all. makeLogPart computes the same starts again from the shape,
// so a change of layout has to be made in both.
std::vector<std::vector<std::string>> makeTableCells(const std::string& partName, const PartShape& shape)
{
    Random random(shape.seed);
    const int keyStart = 2;
    const int injectedStart = keyStart + shape.keyColumns;
    const int additionalStart = injectedStart + shape.injectedColumns;
    const int columns = additionalStart + shape.additionalColumns;

    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<std::size_t>(shape.partRows) + 3);
    std::vector<std::string> names(static_cast<std::size_t>(columns));
    std::vector<std::string> defaults(static_cast<std::size_t>(columns));
    std::vector<std::string> marks(static_cast<std::size_t>(columns));
    for (int c = keyStart; c < columns; ++c) {
        const char* kind = c < injectedStart ? "KEY" : c < additionalStart ? "INJ" : "ADD";
        // The number is the column index, not a count within its kind: the first key is KEY_2 and
        // the first additional property of the default shape ADD_8.
        names[static_cast<std::size_t>(c)] = std::string(kind) + "_" + std::to_string(c);
    }
    if (shape.injectedColumns > 0) {
        names[static_cast<std::size_t>(injectedStart)] = "PART_NUMBER";
    }
    // Every second key property is optional (marked "O" or "o"), every other of them with a default.
    for (int k = 1; k < shape.keyColumns; k += 2) {
        const auto c = static_cast<std::size_t>(keyStart + k);
        // k runs over 1, 3, 5, 7: with four keys, column 3 gets "O" and the default "5%", and
        // column 5 gets "o" and no default.
        marks[c] = (k % 4 == 1) ? "O" : "o";
        if (k % 4 == 1) {
            defaults[c] = "5%";
        }
    }
    rows.push_back(std::move(names));
    rows.push_back(std::move(defaults));
    rows.push_back(std::move(marks));

    // This name hides the function of the same name, even inside its own body, hence the qualified
    // call for the long cells.
    const auto cellText = [&shape](Random& random) {
        return shape.shortCells ? shortCellText(random) : workload::cellText(random);
    };
    for (int r = 0; r < shape.partRows; ++r) {
        std::vector<std::string> row(static_cast<std::size_t>(columns));
        std::string rowName;
        for (int c = keyStart; c < injectedStart; ++c) {
            std::string value = cellText(random);
            if (random.below(16) == 0) {
                value = "'" + value + "'";
            }
            // The name grows as "PART_0-10K,5%,X7R": the part name and a dash before the first
            // key, a comma before later ones. Quotes put around a value are part of it. The value
            // has to be appended before the next line moves it away.
            rowName += rowName.empty() ? partName + "-" + value : "," + value;
            row[static_cast<std::size_t>(c)] = std::move(value);
        }
        for (int c = injectedStart; c < additionalStart; ++c) {
            // The part number counts up with the row from P-100000, so it is unique within a table
            // and takes no draw.
            row[static_cast<std::size_t>(c)] =
                c == injectedStart ? "P-" + std::to_string(100000 + r) : cellText(random);
        }
        for (int c = additionalStart; c < columns; ++c) {
            if (random.below(2) == 0) {
                row[static_cast<std::size_t>(c)] = cellText(random);
            }
        }
        // Of 20 values, 0 repeats the row name in lower case, 1 to 3 give free text, and 16 leave
        // the comment empty.
        const std::uint32_t comment = random.below(20);
        if (comment == 0) {
            row[1] = lowerAscii(rowName);  // repeats the generated name: cleared by the comment check
        } else if (comment < 4) {
            row[1] = cellText(random);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Needs the shape that the cells were made with, since the column ranges come from the shape and
// not from the table. The caller's cells are empty afterwards.
std::unique_ptr<LDPtfLogPart> makeLogPart(const std::string& partName, const PartShape& shape,
                                          std::vector<std::vector<std::string>>&& cells)
{
    auto part = std::make_unique<LDPtfLogPart>(partName.c_str());
    auto* table = new LBTableEx();
    table->reserveRows(static_cast<unsigned int>(cells.size()));
    for (auto& row : cells) {
        table->addRow(std::move(row));
    }
    cells.clear();
    part->setPartRowTable(table);

    const int keyStart = 2;
    const int injectedStart = keyStart + shape.keyColumns;
    const int additionalStart = injectedStart + shape.injectedColumns;
    // Ranges include both ends, 2 to 4 for three keys. A kind with no columns would give an end
    // below its start, so its range is left unset.
    if (shape.keyColumns > 0) {
        part->setKeyPropRange(keyStart, injectedStart - 1);
    }
    if (shape.injectedColumns > 0) {
        part->setInjectedPropRange(injectedStart, additionalStart - 1);
    }
    if (shape.additionalColumns > 0) {
        part->setAddPropRange(additionalStart, additionalStart + shape.additionalColumns - 1);
    }
    if (shape.globalProperties > 0) {
        auto* globals = new LBListOb(true, false, false);
        const char* const values[] = {"DISCRETE", "2", "Widerstände", "SMD 0402"};
        for (int i = 0; i < shape.globalProperties; ++i) {
            const std::string name = "GLOBAL_" + std::to_string(i);
            globals->add(new LBNameValue(name.c_str(), values[i % 4]));
        }
        part->setGlobalPropList(globals);
    }
    return part;
}

std::unique_ptr<LDPtfLogPart> makeLogPart(const std::string& partName, const PartShape& shape)
{
    return makeLogPart(partName, shape, makeTableCells(partName, shape));
}

std::unique_ptr<LBListOb> makePartList(int parts, const PartShape& shape)
{
    auto list = std::make_unique<LBListOb>(true, false, false);
    for (int i = 0; i < parts; ++i) {
        PartShape own = shape;
        // Part 0 keeps the shape's seed, part 1 adds 7919, part 2 adds 15838, so the parts differ
        // in content while the whole list stays repeatable.
        own.seed = shape.seed + static_cast<std::uint64_t>(i) * 7919u;
        list->add(makeLogPart("PART_" + std::to_string(i), own).release());
    }
    return list;
}

// The seed is fixed and the entries are drawn in order, so a longer template begins with exactly
// the entries of a shorter one.
std::vector<TemplateProperty> templateProperties(int properties)
{
    Random random(42);
    const char* const contexts[] = {"0", "1", "2", "3", "0", "2", "3", "7"};
    std::vector<TemplateProperty> entries;
    entries.reserve(static_cast<std::size_t>(properties));
    for (int i = 0; i < properties; ++i) {
        std::string value = random.below(3) == 0 ? std::string() : cellText(random);
        entries.push_back({"PROP_" + std::to_string(i), std::move(value), contexts[i % 8]});
    }
    return entries;
}

// The list has one row more than names, as row 0 is the heading. Each later row carries a second
// column besides the name.
std::unique_ptr<LBListOb> makeDefaultPartNames(int names)
{
    auto list = std::make_unique<LBListOb>(true, false, false);
    auto* heading = new LBListOb(true, false, false);
    heading->add(new LBString("NAME"));
    list->add(heading);
    for (int i = 0; i < names; ++i) {
        auto* row = new LBListOb(true, false, false);
        const std::string name = "DEFAULT_PART_" + std::to_string(i);
        row->add(new LBString(name.c_str()));
        row->add(new LBString("not read"));
        list->add(row);
    }
    return list;
}

std::unique_ptr<LDCell> makeCell(int modulePorts, int bitsPerPort)
{
    auto cell = std::make_unique<LDCell>("BENCH_CELL", true);
    const char* const modes[] = {"", "", "INPUT", "Output", "inout"};
    for (int p = 0; p < modulePorts; ++p) {
        std::string name = "DATA_" + std::to_string(p);
        // The first test wins where both hold: port 3 is "DATA_3*", port 5 is "A-B<5>", and port
        // 38, which meets both conditions, gets the star.
        if (p % 7 == 3) {
            name += "*";  // low asserted: becomes _N
        } else if (p % 11 == 5) {
            name = "A-B<" + std::to_string(p) + ">";  // escaped identifier
        }
        const bool sized = p % 5 == 0;
        auto* bundle = new LDPortBundled(name.c_str(), bitsPerPort - 1, 0, sized);
        for (int b = 0; b < bitsPerPort; ++b) {
            const std::string bitName = name + "[" + std::to_string(b) + "]";
            // Adding b to p makes neighbouring bits of one bus differ in direction and mode,
            // instead of each bus being uniform.
            auto* port = new LDPort(bitName.c_str(), (p + b) % 3, modes[(p + b) % 5]);
            auto* associated = new LBListOb(true, false, false);
            associated->add(new LDPort("ASSOC", 0, ""));
            port->setAssociatedList(associated);
            bundle->addMember(port);
        }
        cell->addBundle(bundle);
    }
    return cell;
}

std::string toCsv(const std::vector<std::vector<std::string>>& cells)
{
    std::string out;
    for (const auto& row : cells) {
        // A flag, not a test for empty output, decides on the comma, because leading cells are
        // often empty and still need their separators.
        bool first = true;
        for (const auto& cell : row) {
            if (!first) {
                out += ',';
            }
            first = false;
            // A cell with a comma, quote, CR or LF is wrapped in quotes and its own quotes are
            // doubled: 1%" becomes "1%""". Single quotes around a key value need no wrapping.
            if (cell.find_first_of(",\"\r\n") == std::string::npos) {
                out += cell;
            } else {
                out += '"';
                for (char c : cell) {
                    if (c == '"') {
                        out += '"';
                    }
                    out += c;
                }
                out += '"';
            }
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace workload
