#pragma once

#include <string>
#include <vector>

#include "KorvatExport.h"
#include "LBObject.h"

class LBString;

// A grid of text cells, rows and columns counted from 0. Rows may have different numbers of cells.
// A cell outside the grid reads as an empty text; setCell outside it grows the grid. Each cell keeps
// its character count beside its bytes, so that reading it is a copy and counts nothing again.
class KORVAT_API LBTableEx : public LBObject {
public:
    LBTableEx();
    ~LBTableEx() override;

    // The number of the last row; 0 for a table without rows.
    unsigned int getLastRowId() const;
    unsigned int getRowCount() const;
    // Replaces the content of text with the cell's text.
    void getCell(unsigned int row, int column, LBString& text) const;
    // Stores the text in the cell; a negative column is ignored.
    void setCell(unsigned int row, int column, const LBString& text);
    void setCell(unsigned int row, int column, const char* text, std::size_t byteLength);
    // Appends a row of cells, moved in; each ends at its first NUL, as every text does.
    void addRow(std::vector<std::string>&& cells);
    void reserveRows(unsigned int rows);

    const char* getClassName() const override;

private:
    struct Row {
        std::vector<std::string> cells;
        std::vector<int> characters;  // of each cell, as LBString counts them
    };

#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4251)
#endif
    std::vector<Row> rows;
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
};
