// Writes a part table file with one logical part through the installed library.
#include <cstdio>

#include "LBListOb.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "LDPtfLogPart.h"
#include "LDPtfWriter.h"

// Exits with 2 on wrong usage, 1 when the status has failed, and 0 after printing the path.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: consumer FILE.ptf\n");
        return 2;
    }
    // Declared before the writer that points to it, so it is destroyed after the writer.
    LBListOb parts(true, false, false);
    auto* part = new LDPtfLogPart("CAP_0603");
    // Both ranges include their ends, so each covers a single column.
    part->setKeyPropRange(2, 2);
    part->setInjectedPropRange(3, 3);
    LBTableEx* table = part->getPartRowTable();
    // Row 0 holds the names, rows 1 and 2 blank defaults and marks, and row 3 the only part row.
    const char* rows[][4] = {
        {"", "", "VALUE", "PART_NUMBER"},
        {"", "", "", ""},
        {"", "", "", ""},
        {"", "", "100N", "C-0001"},
    };
    for (unsigned row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            table->setCell(row, column, LBString(rows[row][column]));
        }
    }
    parts.add(part);

    LBStatus status;
    LDPtfWriter writer(&parts, nullptr);
    LBString path(argv[1]);
    // A failed init skips the writing; the status check below covers both steps.
    if (writer.init(&path, true, &status)) {
        writer.writePtfFile(&status);
    }
    if (status.isFailed()) {
        std::fprintf(stderr, "consumer: the part table file was not written\n");
        return 1;
    }
    std::printf("%s\n", path.getChar());
    return 0;
}
