/*
 * Decodes one sixel image into a grid of colour numbers and throws runtime_error on input it does
 * not accept. A reader walks the bytes once, while the main loop keeps the drawing position as a
 * column, a six-row band and a current colour. Painted pixels go to a canvas that grows on demand,
 * because the size is known only at the end, when the canvas is cropped and copied into the
 * result.
 */
#include "tests/support/sixel_decoder.h"

#include <algorithm>
#include <stdexcept>

namespace support {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    char Next() {
        if (AtEnd()) throw std::runtime_error("sixel: text ends inside the image");
        return text_[at_++];
    }
    bool Take(char c) {
        // Peek gives a NUL at the end too, so AtEnd tells that apart from a real NUL.
        if (Peek() != c || AtEnd()) return false;
        ++at_;
        return true;
    }
    int Number() {
        if (Peek() < '0' || Peek() > '9') throw std::runtime_error("sixel: number expected");
        long v = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            v = v * 10 + (Next() - '0');
            // Checked after each digit, so v cannot overflow however long the number is: 1000000
            // passes, 1000001 throws.
            if (v > 1'000'000) throw std::runtime_error("sixel: number too large");
        }
        return static_cast<int>(v);
    }
    std::size_t Position() const { return at_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// A canvas that grows as it is painted.
class Canvas {
public:
    void Paint(int x, int y, int colour, SixelImage& image) {
        if (y >= static_cast<int>(rows_.size())) rows_.resize(y + 1);
        auto& row = rows_[y];
        if (x >= static_cast<int>(row.size())) row.resize(x + 1, -1);
        // -1 marks an unpainted pixel, so this counts paints over an earlier one, even in the same
        // colour.
        if (row[x] >= 0) ++image.timesPainted;
        row[x] = colour;
    }
    void Finish(SixelImage& image) const {
        // Only painted pixels set the size; the origin stays at (0, 0), so blank columns on the
        // left remain.
        int width = 0, height = 0;
        for (std::size_t y = 0; y < rows_.size(); ++y)
            for (std::size_t x = 0; x < rows_[y].size(); ++x)
                if (rows_[y][x] >= 0) {
                    width = std::max(width, static_cast<int>(x) + 1);
                    height = std::max(height, static_cast<int>(y) + 1);
                }
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<std::size_t>(width) * height, -1);
        for (int y = 0; y < height; ++y)
            for (std::size_t x = 0; x < rows_[y].size() && static_cast<int>(x) < width; ++x)
                image.pixels[static_cast<std::size_t>(y) * width + x] = rows_[y][x];
    }

private:
    std::vector<std::vector<int>> rows_;
};

}  // namespace

SixelImage DecodeSixel(std::string_view text) {
    SixelImage image;
    const std::size_t start = text.find("\x1bP");
    if (start == std::string_view::npos) throw std::runtime_error("sixel: no DCS");
    image.prefix = std::string(text.substr(0, start));
    Reader in(text.substr(start + 2));
    // At the end of the text Peek gives a NUL, so the loop goes on to Next, which throws.
    while (in.Peek() != 'q') {
        const char c = in.Next();
        if ((c < '0' || c > '9') && c != ';') throw std::runtime_error("sixel: bad DCS parameter");
        image.parameters += c;
    }
    in.Next();

    Canvas canvas;
    int x = 0, band = 0, colour = -1;
    image.bandColours.resize(1);
    for (;;) {
        const char c = in.Next();
        if (c >= '?' && c <= '~') {
            if (colour < 0) throw std::runtime_error("sixel: pixels before any colour");
            // The lowest bit is the top row: 'A' gives 2, which paints row 1 of the band, y = 13
            // in band 2.
            const int bits = c - '?';
            for (int b = 0; b < 6; ++b)
                if (bits & (1 << b)) canvas.Paint(x, band * 6 + b, colour, image);
            ++x;
        } else if (c == '!') {
            const int count = in.Number();
            const char s = in.Next();
            if (s < '?' || s > '~') throw std::runtime_error("sixel: repeat of a non-sixel");
            if (colour < 0) throw std::runtime_error("sixel: pixels before any colour");
            const int bits = s - '?';
            for (int i = 0; i < count; ++i, ++x)
                for (int b = 0; b < 6; ++b)
                    if (bits & (1 << b)) canvas.Paint(x, band * 6 + b, colour, image);
        } else if (c == '#') {
            // A definition such as #3;2;100;0;0 also makes 3 the current colour, but only a bare
            // #3 adds it to the band's colours.
            colour = in.Number();
            if (in.Take(';')) {
                const int system = in.Number();
                if (system != 2) throw std::runtime_error("sixel: colour system other than RGB");
                std::array<int, 3> rgb{};
                for (int& v : rgb) {
                    if (!in.Take(';')) throw std::runtime_error("sixel: short colour definition");
                    v = in.Number();
                    if (v > 100) throw std::runtime_error("sixel: colour above 100 percent");
                }
                image.registers[colour] = rgb;
            } else {
                image.bandColours[band].insert(colour);
            }
        } else if (c == '"') {
            // These are only stored; the canvas takes its size from the painted pixels.
            int* fields[] = {&image.aspectNumerator, &image.aspectDenominator, &image.rasterWidth, &image.rasterHeight};
            for (int i = 0; i < 4; ++i) {
                if (i > 0 && !in.Take(';')) throw std::runtime_error("sixel: short raster attributes");
                *fields[i] = in.Number();
            }
        } else if (c == '$') {
            // Back to the left of the same band, where another colour can add its pixels.
            x = 0;
        } else if (c == '-') {
            x = 0;
            ++band;
            // Keeps an entry for the current band, so bandColours[band] is valid above; a final
            // '-' leaves an empty one.
            image.bandColours.resize(band + 1);
        } else if (c == '\x1b') {
            // The only way out of the loop without an exception: ESC and a backslash must be the
            // last two bytes.
            if (in.Next() != '\\') throw std::runtime_error("sixel: ESC other than the end");
            if (!in.AtEnd()) throw std::runtime_error("sixel: bytes after the end");
            break;
        } else {
            throw std::runtime_error("sixel: stray byte " + std::to_string(static_cast<unsigned char>(c)));
        }
    }
    canvas.Finish(image);
    return image;
}

}  // namespace support
