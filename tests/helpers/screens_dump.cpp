// Writes what the program shows, in one stream, so that two builds of it can
// be compared byte for byte: every frame of options 2 to 5 (drawn through the
// in-memory devices), then option 1's text for a table of count pairs.
//
//   ft-screens-dump --parameters
//       instead every frame of options 2 to 5 for a table of the values the
//       student changes with keys: each value reached by Left, Right and Up
//       typed at the option's first screen, then every screen at that value.
//   ft-screens-dump --picture <samples> <points> [<key>]...
//       instead option 1's picture for those counts (the frame shown beside
//       the lists), then its caption and a line feed; with keys, the picture
//       they leave, each typed at it in turn (named as support::AddKeyNamed
//       takes them: "Right", "PageUp", "R", ...).
//   ft-screens-dump --readout <option> <screen> [<x> <y>]...
//       instead, as one line of JSON, what that screen (1-based) of option 2
//       to 5 reads out: its caption, where its images and swatches lie and
//       the level of each cell ([i][j] at i * n + j), the first, second and
//       last cells of the keyboard's walk (text and pixels), and the text
//       read out at each point given.
//   ft-screens-dump --colours
//       instead, as one line of JSON, the colour sets the screens can be
//       shown in: each one's name, caption and the colour of each level.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/palettes.h"
#include "graph/screen.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/typing.h"
#include "text/scan_codes.h"

namespace {

bool Put(const void* data, std::size_t size) { return std::fwrite(data, 1, size, stdout) == size; }

// One run of an option: the keys typed at its first screen, each when the
// screen is on view, then Enter at each screen; the frame on view at each
// screen's Enter is written.
bool PutScreensAfterKeys(const support::GraphicsOption& option, const std::vector<std::uint8_t>& keys) {
    support::MemoryScreenSession log;
    support::MemoryConsole con(true);
    std::vector<graph::Frame> shown;
    con.Keys().Batch(std::string(1, option.key) + "\r");
    for (std::uint8_t key : keys) con.Keys().Batch("").Extended(key);
    for (int s = 0; s < option.screens; ++s)
        con.Keys().Batch("\r").OnArrival([&] { shown.push_back(log->frames.back()); });
    con.Keys().Batch("0\r");
    if (con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }) != 0 ||
        static_cast<int>(shown.size()) != option.screens)
        return false;
    for (const auto& frame : shown)
        if (!Put(frame.data(), frame.size())) return false;
    return true;
}

// The keys taking a first value from `from` to `to`, one step each, and Up
// for the second where it is wanted.
std::vector<std::uint8_t> Steps(int from, int to, bool up = false) {
    using text::ExtendedKey, text::ScanCode;
    std::vector<std::uint8_t> keys(static_cast<std::size_t>(std::abs(to - from)),
                                   ScanCode(to > from ? ExtendedKey::Right : ExtendedKey::Left));
    if (up) keys.push_back(ScanCode(ExtendedKey::Up));
    return keys;
}

// Options 2 and 3 for 1 to 7 periods; option 4 for -4 to 4 added, in half
// steps; option 5 for every half-width of the block, 0 to 7, stopped and
// passed.
int PutParameterTable() {
    const auto& options = support::GraphicsOptions;
    for (int option = 0; option < 2; ++option)
        for (int m = 1; m <= 7; ++m)
            if (!PutScreensAfterKeys(options[option], Steps(1, m))) return 2;
    for (int halves = -8; halves <= 8; ++halves)
        if (!PutScreensAfterKeys(options[2], Steps(4, halves))) return 2;
    for (bool pass : {false, true})
        for (int h = 0; h <= 7; ++h)
            if (!PutScreensAfterKeys(options[3], Steps(1, h, pass))) return 2;
    return std::fflush(stdout) == 0 ? 0 : 3;
}

// Option 1's picture for the counts: the frame it presents while the program
// waits for the Enter after its lists, after the keys typed there, each when
// the picture before it is on view; then its caption.
int PutPicture(const std::string& samples, const std::string& points, const std::vector<std::string>& keys) {
    support::MemoryScreenSession log;
    support::MemoryConsole con(true);
    con.Keys().Batch("1\r" + samples + "\r" + points + "\r");
    for (const std::string& key : keys)
        if (!support::AddKeyNamed(con.Keys().Batch(""), key)) return 2;
    con.Keys().Batch("\r").Batch("0\r");
    if (con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }) != 0 || log->frames.empty() ||
        log->besideOpens != 1)
        return 2;
    if (keys.empty() && log->frames.size() != 1) return 2;
    const std::string caption = log->captions.back() + "\n";
    if (!Put(log->frames.back().data(), log->frames.back().size()) || !Put(caption.data(), caption.size())) return 3;
    return std::fflush(stdout) == 0 ? 0 : 3;
}

std::string Json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Json(const graph::ReadoutRect& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "]";
}

std::string Json(const graph::Readout& readout, std::optional<graph::ReadoutCell> cell) {
    if (!cell) return "null";
    return "{\"image\":" + std::to_string(cell->image) + ",\"i\":" + std::to_string(cell->i) +
           ",\"j\":" + std::to_string(cell->j) + ",\"text\":" + Json(graph::CellText(readout, *cell)) +
           ",\"rect\":" + Json(graph::CellRect(readout, *cell)) + "}";
}

// What screen `screen` of the option reads out, and at the points.
int PutReadout(char option, int screen, const std::vector<int>& points) {
    const support::GraphicsOption* found = nullptr;
    for (const auto& o : support::GraphicsOptions)
        if (o.key == option) found = &o;
    if (!found || screen < 1 || screen > found->screens) return 2;
    support::MemoryScreenSession log;
    support::MemoryConsole con(true);
    support::TypeOption(con.Keys(), *found);
    con.Keys().Batch("0\r");
    if (con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }) != 0 ||
        static_cast<int>(log->readouts.size()) != found->screens)
        return 2;
    const graph::Readout& r = log->readouts[static_cast<std::size_t>(screen - 1)];
    std::string out = "{\"caption\":" + Json(log->captions[static_cast<std::size_t>(screen - 1)]) + ",\"images\":[";
    for (int k = 0; k < r.images; ++k) {
        const graph::ReadoutImage& image = r.image[static_cast<std::size_t>(k)];
        out += std::string(k ? "," : "") + "{\"name\":" + Json(image.name) + ",\"n\":" + std::to_string(image.n) +
               ",\"left\":" + std::to_string(image.left) + ",\"top\":" + std::to_string(image.top) +
               ",\"cell\":" + std::to_string(image.cell) + ",\"levels\":[";
        for (int c = 0; c < image.n * image.n; ++c)
            out += std::string(c ? "," : "") + std::to_string(image.levels[static_cast<std::size_t>(c)]);
        out += "]}";
    }
    out += "],\"swatches\":[";
    for (std::size_t m = 0; m < r.swatch.size(); ++m) out += std::string(m ? "," : "") + Json(r.swatch[m]);
    const auto first = graph::NextCell(r, std::nullopt);
    out += "],\"first\":" + Json(r, first) + ",\"second\":" + Json(r, graph::NextCell(r, first)) +
           ",\"last\":" + Json(r, graph::PreviousCell(r, std::nullopt)) + ",\"texts\":[";
    for (std::size_t k = 0; k + 1 < points.size(); k += 2)
        out += std::string(k ? "," : "") + Json(graph::ReadoutAt(r, points[k], points[k + 1]));
    out += "]}\n";
    if (!Put(out.data(), out.size())) return 3;
    return std::fflush(stdout) == 0 ? 0 : 3;
}

// The colour sets, level by level.
int PutColours() {
    std::string out = "[";
    for (const palettes::NamedColours& set : palettes::All) {
        out += std::string(out.size() > 1 ? "," : "") + "{\"name\":" + Json(set.name) +
               ",\"caption\":" + Json(set.caption) + ",\"levels\":[";
        for (std::size_t m = 0; m < set.levels.size(); ++m) {
            const pc_colours::Rgb& c = set.levels[m];
            out += std::string(m ? "," : "") + "[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                   std::to_string(c.b) + "]";
        }
        out += "]}";
    }
    out += "]\n";
    if (!Put(out.data(), out.size())) return 3;
    return std::fflush(stdout) == 0 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--parameters") return PutParameterTable();
    if (args.size() == 1 && args[0] == "--colours") return PutColours();
    if (args.size() >= 3 && args[0] == "--picture")
        return PutPicture(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    if (args.size() >= 3 && args.size() % 2 == 1 && args[0] == "--readout" && args[1].size() == 1) {
        std::vector<int> points;
        for (std::size_t k = 3; k < args.size(); ++k) points.push_back(std::atoi(args[k].c_str()));
        return PutReadout(args[1][0], std::atoi(args[2].c_str()), points);
    }
    if (!args.empty()) {
        std::fputs(
            "usage: ft-screens-dump [--parameters | --picture <samples> <points> [<key>]... |"
            " --readout <option> <screen> [<x> <y>]... | --colours]\n",
            stderr);
        return 2;
    }
    for (const auto& option : support::GraphicsOptions) {
        support::MemoryScreenSession log;
        support::MemoryConsole con(true);
        support::TypeOption(con.Keys(), option);
        con.Keys().Batch("0\r");
        if (con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }) != 0 ||
            static_cast<int>(log->frames.size()) != option.screens)
            return 2;
        for (const auto& frame : log->frames)
            if (!Put(frame.data(), frame.size())) return 3;
    }
    support::MemoryScreenSession screen;  // option 1's picture, beside its text
    const char* pairs[] = {"5\r10",  "4\r10",   "10\r10",   "3\r10",  "1\r1",       "200\r200",
                           "7\r150", "13\r199", "199\r200", "1\r200", "200\r1\r200"};
    for (const char* pair : pairs) {
        support::MemoryConsole con(false);
        con.Keys().Batch(std::string("1\r") + pair + "\r\r0\r");
        if (con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }) != 0) return 4;
        if (!Put(con.Out().text.data(), con.Out().text.size())) return 3;
    }
    return std::fflush(stdout) == 0 ? 0 : 3;
}
