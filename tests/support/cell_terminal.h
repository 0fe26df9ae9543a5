// A small terminal for tests: a grid of character cells with colours, fed with
// what a program writes. It knows cursor positioning (ESC [ r ; c H), erasing
// to the end of the line and of the screen (ESC [ K, ESC [ J), SGR 0 and the
// 24-bit and 256-colour forms of SGR 38 and 48, and UTF-8 text; it throws
// std::runtime_error on anything else, and on text that would scroll.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct CellColour {
    bool isDefault = true;
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const CellColour&) const = default;
};

struct TermCell {
    std::string text = " ";  // the character, as UTF-8
    CellColour fg, bg;
};

// The RGB of a colour of the 256-colour set from 16 on: the 6 x 6 x 6 cube,
// then the grey ramp.
CellColour ColourOf256(int index);
CellColour Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b);

class CellTerminal {
public:
    // Every cell starts as a stale '#' in colours of its own, so that cells a
    // program leaves alone can be told from cleared ones.
    CellTerminal(int columns, int rows);

    void Feed(std::string_view bytes);

    const TermCell& At(int column, int row) const { return cells_[row * columns_ + column]; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // Colours set by SGR 38 and 48, and those among them set to the value they already had.
    int ColourSets() const { return sets_; }
    int RedundantColourSets() const { return redundant_; }
    CellColour Foreground() const { return fg_; }
    CellColour Background() const { return bg_; }

private:
    void Csi(std::string_view params, char final);
    void Sgr(std::string_view params);
    void Put(std::string text);
    void Erase(int from, int to);  // cells [from, to) in reading order

    int columns_, rows_;
    std::vector<TermCell> cells_;
    int column_ = 0, row_ = 0;  // column_ == columns_: the next character wraps
    CellColour fg_, bg_;
    int sets_ = 0, redundant_ = 0;
};

// The colours a cell shows in its top and bottom halves, for cells holding an
// upper half block or a space; false for other characters.
bool HalfColours(const TermCell& cell, CellColour& top, CellColour& bottom);

// The words written as characters: cells that hold anything but an upper half
// block or a blank in the default colours. Runs of two or more such cells in
// a row read across, left to right; the cells left over, runs in a column
// read upwards, bottom to top. column and row give the first character's cell.
struct CellWord {
    std::string text;
    bool upwards;
    int column, row;
    std::vector<std::pair<int, int>> cells;  // column, row of each character
};
std::vector<CellWord> Words(const CellTerminal& term);

}  // namespace support
