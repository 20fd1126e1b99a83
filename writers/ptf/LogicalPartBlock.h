#pragma once

#include <cstddef>
#include <string>

#include "ColumnWidths.h"
#include "LBString.h"

class LBListOb;
class LBTableEx;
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
    // The separation character and the delimiter as a part row's entries write them, taken once.
    struct EntryMarks {
        const char* sep = nullptr;
        std::size_t sepSize = 0;
        const char* delim = nullptr;
        std::size_t delimSize = 0;
    };

    // The generated row name of a part row while its key cells are measured: only its length in
    // bytes, and whether it has begun.
    struct RowNameLength {
        std::size_t bytes = 0;
        bool empty = true;
    };

    // The key section of a part row as far as it is written: its length in characters, and where
    // its last entry starts (-1 while there is none).
    struct KeySection {
        int length = 0;
        int lastEntryStart = -1;
    };

    void begin(LDPtfLogPart* logicalPart, std::string& text);

    void appendHead();
    void appendGlobalProperties(LBListOb* globalProps);

    void measureColumns();
    void measureKeyColumns(unsigned long long r);
    int measuredKeyName(int c);
    int measuredKeyValue(unsigned long long r, long long k, RowNameLength& rowNameLength);
    int measuredComment(unsigned long long r, long long k, std::size_t rowNameBytes);
    const LBString* makeRowName(unsigned long long r, long long lastKey);
    void measureInjectedColumns(unsigned long long r);

    void appendHeaderLine();
    void makeInjectedHeader(LBString& section);
    void makeKeyHeader(LBString& section);
    void addKeyHeaderEntry(LBString& section, int c, LBString& defaultValue);

    void appendPartRows();
    void takeEntryMarks();
    void appendPartRow(unsigned long long r);
    KeySection appendKeyEntries(unsigned long long r, std::size_t lineStart);
    void appendComment(unsigned long long r, KeySection& keys);
    void appendClosingPad(const KeySection& keys, std::size_t lineStart);
    void appendInjectedEntries(unsigned long long r);
    void appendAdditionalProperties(unsigned long long r);
    void appendEntry(const LBString& text, int blanks, bool withDelimiter);
    void makeRoomForRowsAfter(unsigned long long r, std::size_t rowsStart);

    void readCell(unsigned long long row, int column, LBString& text);

    const LBString& separationChar;
    const LBString& delimiterChar;

    // What one call of append works on and with.
    LDPtfLogPart* part = nullptr;
    std::string* block = nullptr;
    const LBString* partName = nullptr;
    LBTableEx* table = nullptr;
    unsigned int lastRow = 0;
    const char* sep = nullptr;
    const char* delim = nullptr;
    int sepLength = 0;
    int delimLength = 0;
    EntryMarks marks;
    bool piecesAddUp = false;
    ColumnWidths widths;
    LBString cell;
    LBString comment;
    LBString mark;
    LBString rowName;
    LBString propertyName;
};
