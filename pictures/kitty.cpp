/*
 * Turns a frame into the escape sequences that show it as a kitty image, and builds the commands
 * that delete such images. Both public encoders go through Encode, which gets the frame as a PNG,
 * turns it into base64 and cuts that text into chunks, one graphics command each. The screen form
 * deletes and reuses one fixed id; the cursor form sends none, so its images are deleted by
 * position.
 */
#include "pictures/kitty.h"


#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "pictures/encoding_faults.h"
#include "pictures/png.h"
#include "text/control_sequences.h"

namespace screens {
namespace {

using graph::Frame;
using graph::Height;
using graph::Width;
using text::AppendNumber;

void AppendBase64(std::string& out, const unsigned char* data, std::size_t size) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    // One byte left over fills two digits and two pads: 0x4D gives v = 0x4D0000, digits 19 and 16,
    // so "TQ==".
    if (i + 1 == size) {
        const std::uint32_t v = data[i] << 16;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == size) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += '=';
    }
}

// Base64 bytes per chunk of a transmission: the most a terminal must accept,
// and a multiple of 4 so that every chunk but the last decodes on its own.
constexpr std::size_t KittyChunk = 4096;

}  // namespace

std::string KittyDeleteImage() {
    std::string out;
    out += text::KittyGraphicsCommand;
    out += "a=d,d=I,i=";
    AppendNumber(out, KittyImageId);
    // q=2 keeps the terminal from answering; a reply would arrive among the program's input.
    out += ",q=2";
    out += text::StringTerminator;
    return out;
}

namespace {

std::string DeleteCommand(std::string_view which) {
    std::string out;
    out += text::KittyGraphicsCommand;
    out += "a=d,d=";
    out += which;
    out += ",q=2";
    out += text::StringTerminator;
    return out;
}

}  // namespace

std::string KittyDeleteAtCursor() { return DeleteCommand("C"); }
std::string KittyDeleteOnScreen() { return DeleteCommand("A"); }

namespace {

// The image's commands; `home`: at the top-left corner, in place of the
// previous frame's image, under the screen's id, the cursor left there.
std::string Encode(const Frame& frame, int columns, int rows, int scale, bool home, const graph::Colours& colours) {
    if (columns < 0 || rows < 0) throw std::invalid_argument("negative kitty image size");
    // Strikes uses up a spare, so it is asked once an encoding, and after the size check, so that
    // a rejected size uses none.
    if (encoding_faults::Strikes(encoding_faults::Kitty)) throw std::runtime_error("kitty encoding: fault injected");

    const std::vector<unsigned char> png = IndexedPng(frame, scale, colours);
    std::string payload;
    // Rounded up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 digits.
    payload.reserve((png.size() + 2) / 3 * 4);
    AppendBase64(payload, png.data(), png.size());

    std::string out;
    out.reserve(payload.size() + payload.size() / KittyChunk * 16 + 160);
    if (home) {
        out += text::CursorHome;
        // The previous frame's image, placements and data.
        out += KittyDeleteImage();
    }
    // A payload of 10000 digits goes out as 4096, 4096 and 1808, marked m=1, m=1 and m=0. The test
    // for at == 0 lets even an empty payload send one command.
    for (std::size_t at = 0; at < payload.size() || at == 0; at += KittyChunk) {
        const std::size_t size = std::min(KittyChunk, payload.size() - at);
        const bool more = at + size < payload.size();
        out += text::KittyGraphicsCommand;
        // Only the first chunk carries the image's keys; the later ones continue it with m alone.
        if (at == 0) {
            if (home) {
                out += "a=T,f=100,i=";
                AppendNumber(out, KittyImageId);
                out += ",q=2,C=1";
            } else {
                out += "a=T,f=100,q=2,C=0";
            }
            if (columns > 0) {
                out += ",c=";
                AppendNumber(out, columns);
            }
            if (rows > 0) {
                out += ",r=";
                AppendNumber(out, rows);
            }
            out += ',';
        }
        out += more ? "m=1;" : "m=0;";
        out.append(payload, at, size);
        out += text::StringTerminator;
    }
    return out;
}

}  // namespace

std::string EncodeKitty(const Frame& frame, int columns, int rows, int scale, const graph::Colours& colours) {
    return Encode(frame, columns, rows, scale, true, colours);
}

std::string EncodeKittyAtCursor(const Frame& frame, int columns, int rows, int scale, const graph::Colours& colours) {
    return Encode(frame, columns, rows, scale, false, colours);
}

}  // namespace screens
