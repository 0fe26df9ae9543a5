/*
 * Replays a byte stream into a grid of cells, so that tests can check what a screen would show.
 * Feed cuts the stream into escape sequences, which go to Csi and from there to Sgr or Erase, and
 * into single UTF-8 characters, which go to Put. All of them share the cursor and the current
 * colours, and these persist from one Feed to the next. What the model doesn't know ends in an
 * exception, not in a guess. HalfColours and Words then read the finished grid, as pixels and as
 * text.
 */
#include "tests/support/cell_terminal.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace support {

// Clears isDefault, so that an explicit black never compares equal to the terminal's default
// colour.
CellColour Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {false, r, g, b}; }

// For example 110: i = 94, so the levels are 94 / 36 = 2, 15 % 6 = 3 and 94 % 6 = 4, which gives
// 135, 175, 215. The grey ramp runs from 8 at index 232 to 238 at index 255.
CellColour ColourOf256(int index) {
    if (index >= 232 && index <= 255) {
        const auto v = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return Rgb(v, v, v);
    }
    // The greys have returned already, so 16 to 231 pass here. The first sixteen colours depend on
    // the terminal's palette, and a test can't compare them.
    if (index < 16 || index > 255) throw std::runtime_error("terminal: colour with no fixed RGB");
    const int i = index - 16;
    const auto level = [](int k) { return static_cast<std::uint8_t>(k == 0 ? 0 : 55 + 40 * k); };
    return Rgb(level(i / 36), level(i / 6 % 6), level(i % 6));
}

CellTerminal::CellTerminal(int columns, int rows) : columns_(columns), rows_(rows) {
    TermCell stale;
    stale.text = "#";
    stale.fg = Rgb(1, 2, 3);
    stale.bg = Rgb(4, 5, 6);
    cells_.assign(static_cast<std::size_t>(columns) * rows, stale);
}

// A sequence or a character must lie whole within one call: no partial bytes are kept, and one cut
// off at the end throws.
void CellTerminal::Feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1b) {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '[') throw std::runtime_error("terminal: ESC without [");
            std::size_t j = i + 2;
            while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
            if (j >= bytes.size()) throw std::runtime_error("terminal: unfinished CSI");
            // Whatever byte stops the scan is taken as the final one. ESC [ 2;5H gives "2;5" and
            // 'H'; a private sequence such as ESC [ ?25l gives '?', which Csi rejects.
            Csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
            i = j + 1;
        } else if (c < 0x20 || c == 0x7f) {
            throw std::runtime_error("terminal: control character " + std::to_string(c));
        } else {
            // The lead byte tells the length; a continuation byte with no lead gives 0 and throws.
            const std::size_t n = c < 0x80 ? 1 : c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
            if (n == 0 || i + n > bytes.size()) throw std::runtime_error("terminal: bad UTF-8");
            for (std::size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(bytes[i + k]) & 0xc0) != 0x80)
                    throw std::runtime_error("terminal: bad UTF-8");
            Put(std::string(bytes.substr(i, n)));
            i += n;
        }
    }
}

namespace {

// An empty field becomes -1, so "3;;7" gives 3, -1, 7. The loop runs with <= so that empty
// parameters still give one field; the callers rely on n[0] being there.
std::vector<int> Numbers(std::string_view params) {
    std::vector<int> out;
    std::size_t from = 0;
    while (from <= params.size()) {
        const std::size_t semicolon = std::min(params.find(';', from), params.size());
        const std::string_view field = params.substr(from, semicolon - from);
        int v = -1;  // empty field
        if (!field.empty() &&
            std::from_chars(field.data(), field.data() + field.size(), v).ptr != field.data() + field.size())
            throw std::runtime_error("terminal: bad number");
        out.push_back(v);
        from = semicolon + 1;
    }
    return out;
}

}  // namespace

void CellTerminal::Csi(std::string_view params, char final) {
    const std::vector<int> n = Numbers(params);
    switch (final) {
        case 'H': {
            if (n.size() > 2) throw std::runtime_error("terminal: cursor position with extra fields");
            // A missing or empty field means 1, while a written 0 fails the range check below.
            const int row = n[0] < 0 ? 1 : n[0];
            const int column = n.size() < 2 || n[1] < 0 ? 1 : n[1];
            if (row < 1 || row > rows_ || column < 1 || column > columns_)
                throw std::runtime_error("terminal: cursor outside the screen");
            row_ = row - 1;
            column_ = column - 1;
            return;
        }
        case 'K':
        case 'J': {
            if (n.size() != 1 || n[0] > 0) throw std::runtime_error("terminal: erase other than to the end");
            // With a wrap pending, column_ is one past the row, and erasing starts at the last
            // cell: column 79 of 80, not the start of the next row. The cursor itself stays put.
            const int from = row_ * columns_ + std::min(column_, columns_ - 1);
            Erase(from, final == 'K' ? (row_ + 1) * columns_ : rows_ * columns_);
            return;
        }
        case 'm': Sgr(params); return;
        default: throw std::runtime_error(std::string("terminal: CSI ") + final);
    }
}

// One sequence may carry several settings: in "0;38;5;110;48;2;1;2;3" i moves from 0 to 1, 4 and
// 9.
void CellTerminal::Sgr(std::string_view params) {
    const std::vector<int> n = Numbers(params);
    for (std::size_t i = 0; i < n.size();) {
        if (n[i] <= 0) {  // 0 or empty
            fg_ = bg_ = CellColour{};
            ++i;
            continue;
        }
        if (n[i] != 38 && n[i] != 48) throw std::runtime_error("terminal: SGR " + std::to_string(n[i]));
        CellColour& target = n[i] == 38 ? fg_ : bg_;
        CellColour colour;
        if (i + 2 < n.size() && n[i + 1] == 5) {
            colour = ColourOf256(n[i + 2]);
            i += 3;
        } else if (i + 4 < n.size() && n[i + 1] == 2) {
            for (int k = 2; k <= 4; ++k)
                if (n[i + k] < 0 || n[i + k] > 255) throw std::runtime_error("terminal: bad RGB");
            colour = Rgb(static_cast<std::uint8_t>(n[i + 2]), static_cast<std::uint8_t>(n[i + 3]),
                         static_cast<std::uint8_t>(n[i + 4]));
            i += 5;
        } else {
            throw std::runtime_error("terminal: short colour SGR");
        }
        // Counted after the checks, so a rejected colour isn't counted; a reset isn't either.
        ++sets_;
        if (colour == target) ++redundant_;
        target = colour;
    }
}

// Each code point takes one cell, whatever its width on a real terminal.
void CellTerminal::Put(std::string text) {
    if (column_ == columns_) {  // the pending wrap
        // Filling the bottom right cell is allowed; only a further character there throws.
        if (row_ + 1 == rows_) throw std::runtime_error("terminal: text would scroll");
        column_ = 0;
        ++row_;
    }
    TermCell& cell = cells_[row_ * columns_ + column_];
    cell.text = std::move(text);
    cell.fg = fg_;
    cell.bg = bg_;
    ++column_;
}

// Erased cells take the current colours, not the default ones, so an erase can paint a background.
void CellTerminal::Erase(int from, int to) {
    for (int i = from; i < to; ++i) {
        cells_[i].text = " ";
        cells_[i].fg = fg_;
        cells_[i].bg = bg_;
    }
}

bool HalfColours(const TermCell& cell, CellColour& top, CellColour& bottom) {
    if (cell.text == "\xe2\x96\x80") {
        top = cell.fg;
        bottom = cell.bg;
        return true;
    }
    if (cell.text == " ") {
        top = bottom = cell.bg;
        return true;
    }
    return false;
}

namespace {

// Only the background of a blank is looked at: a space on a set background belongs to a word, and
// joins its parts.
bool IsCharacter(const TermCell& cell) {
    if (cell.text == "\xe2\x96\x80") return false;
    return !(cell.text == " " && cell.bg.isDefault);
}

}  // namespace

// Two passes share `used`: the runs across come first in the result and claim their cells, then
// the columns are searched for the rest.
std::vector<CellWord> Words(const CellTerminal& term) {
    std::vector<CellWord> words;
    std::vector<char> used(static_cast<std::size_t>(term.Columns()) * term.Rows(), 0);
    const auto at = [&](int c, int r) -> char& { return used[static_cast<std::size_t>(r) * term.Columns() + c]; };
    for (int r = 0; r < term.Rows(); ++r)
        for (int c = 0; c < term.Columns();) {
            int end = c;
            while (end < term.Columns() && IsCharacter(term.At(end, r))) ++end;
            // A single cell isn't claimed, as it may be a letter of an upward word.
            if (end - c >= 2) {
                CellWord w{"", false, c, r, {}};
                for (int k = c; k < end; ++k) {
                    w.text += term.At(k, r).text;
                    w.cells.emplace_back(k, r);
                    at(k, r) = 1;
                }
                words.push_back(w);
            }
            c = end == c ? c + 1 : end;
        }
    // Here one cell is enough, so a lone character comes out as an upward word of length one.
    for (int c = 0; c < term.Columns(); ++c)
        for (int r = term.Rows() - 1; r >= 0;) {
            // `top` stops on the first cell outside the run: with r = 10 and top = 7 the word is
            // rows 10, 9, 8, and the search goes on from row 7.
            int top = r;
            while (top >= 0 && !at(c, top) && IsCharacter(term.At(c, top))) --top;
            if (top < r) {
                CellWord w{"", true, c, r, {}};
                for (int k = r; k > top; --k) {
                    w.text += term.At(c, k).text;
                    w.cells.emplace_back(c, k);
                }
                words.push_back(w);
            }
            r = top == r ? r - 1 : top;
        }
    return words;
}

}  // namespace support
