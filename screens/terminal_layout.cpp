#include "screens/terminal_layout.h"

#include <algorithm>
#include <cmath>

#include "pictures/character_plot.h"
#include "pictures/kitty.h"
#include "pictures/sixel.h"
#include "pictures/text_cells.h"

namespace screens::terminal_layout {

using graph::Height;
using graph::Width;

Pixels KnownPixels(const Terminal& terminal) {
    const Size& size = terminal.size;
    Pixels p;
    p.width = size.pixelWidth > 0 ? size.pixelWidth : terminal.toldWidth;
    p.height = size.pixelHeight > 0 ? size.pixelHeight : terminal.toldHeight;
    p.known = p.width > 0 && p.height > 0 && size.columns > 0 && size.rows > 0;
    p.cellHeight = p.known ? p.height / size.rows : 0;
    return p;
}

bool RoomForThePicture(const Size& size) { return size.columns >= MinColumns && size.rows >= MinRows; }

Graphics ScreenForm(Graphics detected, const Terminal& terminal) {
    const Pixels p = KnownPixels(terminal);
    if (detected == Graphics::Sixel && p.known && (p.width < Width || p.height < Height)) return Graphics::TextCells;
    return detected;
}

namespace {

// The map of a picture of width x height pixels at the top-left corner:
// none where the pixels are not known.
PictureMap PixelMap(const Size& size, const Pixels& p, long long width, long long height) {
    PictureMap m;
    if (!p.known) return m;
    m.kind = PictureMap::Kind::Pixels;
    m.pixelWidth = p.width;
    m.pixelHeight = p.height;
    m.columns = size.columns;
    m.rows = size.rows;
    m.width = width;
    m.height = height;
    return m;
}

// The largest whole scale, at most `most`, whose picture fits in the text
// area's width and in `room` pixels of its height, at least 1; 1 where the
// pixels are not known. The sixel image's on the alternate screen and both
// images' in the text flow.
int WholeScale(const Pixels& p, int room, int most) {
    if (!p.known) return 1;
    return std::clamp(std::min(p.width / Width, room / Height), 1, most);
}

// The pixels of the text area's height left to a picture above a caption's row.
int RoomAboveTheCaption(const Pixels& p, bool caption) { return p.height - (caption ? p.cellHeight : 0); }

Screen SixelScreen(const Size& size, const Pixels& p, bool caption) {
    Screen s;
    s.form = Graphics::Sixel;
    const int room = RoomAboveTheCaption(p, caption);
    s.scale = WholeScale(p, room, MaxSixelScale);
    // The row below the picture, where it leaves the caption's row free.
    if (p.known && Height * s.scale <= room && p.cellHeight > 0)
        s.captionRow = (Height * s.scale + p.cellHeight - 1) / p.cellHeight + 1;
    s.map = PixelMap(size, p, static_cast<long long>(Width) * s.scale, static_cast<long long>(Height) * s.scale);
    return s;
}

Screen KittyScreen(const Size& size, const Pixels& p, bool caption) {
    Screen s;
    s.form = Graphics::Kitty;
    if (!p.known) return s;
    // A row kept for the caption where there is one and a row besides.
    const bool keepRow = caption && size.rows >= 2;
    // The pixels of every row but the caption's, counted without rounding
    // the rows' height.
    const int above =
        keepRow ? static_cast<int>(static_cast<long long>(p.height) * (size.rows - 1) / size.rows) : p.height;
    const int whole = std::min({p.width / Width, above / Height, MaxKittyScale});
    if (whole >= 1) {
        // The largest whole scale that fits, sent at that size and shown one
        // image pixel per screen pixel: every pixel of the frame the same
        // square of the screen.
        s.scale = whole;
        const long long covered = static_cast<long long>(Height) * s.scale * size.rows;
        s.captionRow = static_cast<int>((covered + p.height - 1) / p.height) + 1;
        s.map = PixelMap(size, p, static_cast<long long>(Width) * s.scale, static_cast<long long>(Height) * s.scale);
        return s;
    }
    // Smaller than the frame: the largest picture of its proportions that
    // fits, in cells, stretched by the terminal.
    const int room = RoomAboveTheCaption(p, keepRow);
    const double fit = std::min(static_cast<double>(p.width) / Width, static_cast<double>(room) / Height);
    s.columns = std::max(1, static_cast<int>(Width * fit * size.columns / p.width));
    s.rows = std::max(1, static_cast<int>(Height * fit * size.rows / p.height));
    if (s.rows < size.rows) s.captionRow = s.rows + 1;
    s.map = PixelMap(size, p, static_cast<long long>(s.columns) * p.width / size.columns,
                     static_cast<long long>(s.rows) * p.height / size.rows);
    return s;
}

Screen TextCellScreen(const Size& size, bool caption) {
    Screen s;
    s.form = Graphics::TextCells;
    s.rows = std::max(size.rows, MinRows);
    if (caption && size.rows > MinRows) s.captionRow = s.rows--;
    s.columns = std::max(size.columns, MinColumns);
    s.map.kind = PictureMap::Kind::Cells;
    s.map.area = TextCellArea(s.columns, s.rows);
    return s;
}

}  // namespace

Screen FitScreen(Graphics form, const Terminal& terminal, bool caption) {
    const Size& size = terminal.size;
    const Pixels p = KnownPixels(terminal);
    Screen s;
    switch (form) {
        case Graphics::Sixel: s = SixelScreen(size, p, caption); break;
        case Graphics::Kitty: s = KittyScreen(size, p, caption); break;
        case Graphics::TextCells: s = TextCellScreen(size, caption); break;
    }
    if (s.captionRow > size.rows) s.captionRow = 0;
    s.captionColumns = size.columns;
    return s;
}

Flow FitFlow(Graphics form, const Terminal& terminal, int captionLength) {
    const Size& size = terminal.size;
    const Pixels p = KnownPixels(terminal);
    const int room = RoomAboveTheCaption(p, captionLength > 0);
    const bool wide = !p.known || p.width >= Width;
    Flow f;
    f.captionColumns = size.columns > 0 ? size.columns : captionLength;
    f.form = form;
    if (form == Graphics::Sixel && wide) {
        f.scale = WholeScale(p, room, MaxSixelScale);
    } else if (form == Graphics::Kitty && wide) {
        f.scale = WholeScale(p, room, MaxKittyScale);
    } else if (form == Graphics::Kitty) {
        f.columns = size.columns;
    } else {
        f.form = Graphics::TextCells;
        f.columns = size.columns > 0 ? std::min(size.columns, PlotColumns) : PlotColumns;
        f.rows = PlotRows;
    }
    return f;
}

namespace {

// Rows of `height` pixels, rounded up.
int RowsOf(double height, int cellHeight) { return static_cast<int>(std::ceil(height / cellHeight - 1e-9)); }

}  // namespace

std::optional<int> FlowRows(const Flow& fit, const Terminal& terminal, int plotRows, bool caption) {
    if (caption && terminal.size.columns <= 0) return std::nullopt;
    const int captionRows = caption ? 1 : 0;
    if (fit.form == Graphics::TextCells) return plotRows + captionRows;
    const Pixels p = KnownPixels(terminal);
    if (!p.known || p.cellHeight <= 0) return std::nullopt;
    if (fit.form == Graphics::Sixel) return RowsOf(Height * fit.scale, p.cellHeight) + 1 + captionRows;
    // Kitty: stretched to `rows`, or to `columns` (its height from the frame's
    // proportions), or one image pixel per screen pixel.
    int rows = fit.rows;
    if (rows <= 0 && fit.columns > 0)
        rows =
            RowsOf(fit.columns * (static_cast<double>(p.width) / terminal.size.columns) * Height / Width, p.cellHeight);
    if (rows <= 0) rows = RowsOf(Height * fit.scale, p.cellHeight);
    return rows + captionRows;
}

}  // namespace screens::terminal_layout
