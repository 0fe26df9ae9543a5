#include "screens/page_screen.h"

#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The page's side (web/library.js).
extern "C" {
// 0: the canvas hidden, the terminal back; 1: the canvas in the terminal's
// place; 2: the canvas beside the terminal, which stays.
void ft_page_show_canvas(int how);
// Puts 640 x 480 pixels of RGBA on the canvas; `anew` 1 for a screen drawn
// anew (graph::Device::NewScreen), 0 for the same one shown again.
void ft_page_present(const std::uint8_t* rgba, int anew);
// The line above the canvas (UTF-8; empty for none), and what the screen is
// as JSON (graph::ScreenInfoJson): the page's value buttons are made from it.
void ft_page_caption(const char* text, const char* info);
// The cell the keyboard chose: its text and the frame's pixels it covers (both
// corners included); an empty text for none.
void ft_page_chosen_cell(const char* text, int left, int top, int right, int bottom);
}

namespace screens {
namespace {

enum ShowCanvas { Hidden = 0, InPlace = 1, Beside = 2 };

class PageScreen final : public graph::Device {
public:
    PageScreen() { shown_ = this; }
    ~PageScreen() override {
        if (shown_ == this) shown_ = nullptr;
    }
    PageScreen(const PageScreen&) = delete;
    PageScreen& operator=(const PageScreen&) = delete;

    bool Open() override {
        beside_ = false;
        visible_ = true;
        ft_page_show_canvas(InPlace);
        return true;
    }
    // Nothing is shown yet: the canvas comes beside the terminal with the
    // first frame (an Enter typed ahead may end the picture before it is).
    bool OpenBesideText() override {
        beside_ = true;
        visible_ = false;
        return true;
    }
    // The frame has the texts and lines drawn on it: pixels are all it needs.
    void Present(const graph::Frame& frame, std::span<const graph::Text>, std::span<const graph::Line>) override {
        if (!visible_) {
            visible_ = true;
            ft_page_show_canvas(Beside);
            ft_page_caption(caption_.c_str(), info_.c_str());
        }
        std::uint8_t* out = rgba_.data();
        for (const std::uint8_t index : frame) {
            const graph::Rgb c = colours_[index & 15];
            *out++ = c.r;
            *out++ = c.g;
            *out++ = c.b;
            *out++ = 255;
        }
        ft_page_present(rgba_.data(), anew_ ? 1 : 0);
        anew_ = false;
    }
    void NewScreen() override { anew_ = true; }
    void Close() override {
        if (visible_ || !beside_) ft_page_show_canvas(Hidden);
        visible_ = false;
        beside_ = false;
        readout_ = graph::NoReadout();
    }
    void TakeScreenInfo(const graph::ScreenInfo& info) override { info_ = graph::ScreenInfoJson(info); }
    void Caption(const std::string& caption) override {
        caption_ = caption;
        if (visible_) ft_page_caption(caption.c_str(), info_.c_str());
    }
    void TakeReadout(const graph::Readout& readout) override { readout_ = readout; }
    void TakeColours(const graph::Colours& colours) override { colours_ = colours; }
    void ShowChosenCell(std::optional<graph::ReadoutCell> cell) override {
        if (!visible_) return;
        if (!cell) {
            ft_page_chosen_cell("", 0, 0, -1, -1);
            return;
        }
        const std::string text = graph::CellText(readout_, *cell);
        const graph::ReadoutRect r = graph::CellRect(readout_, *cell);
        ft_page_chosen_cell(text.c_str(), r.left, r.top, r.right, r.bottom);
    }

    // The text a pixel of the frame on view reads out ("" over nothing).
    static const char* ReadoutAt(int x, int y) {
        static std::string text;
        text = shown_ && shown_->visible_ ? graph::ReadoutAt(shown_->readout_, x, y) : std::string();
        return text.c_str();
    }

private:
    static inline PageScreen* shown_ = nullptr;  // the device, once made
    bool beside_ = false;                        // opened beside the terminal
    bool visible_ = false;                       // the canvas is on the page
    bool anew_ = false;                          // the next frame is of a screen drawn anew
    std::string caption_;
    std::string info_ = graph::ScreenInfoJson({});  // what the screen is, as JSON
    graph::Colours colours_ = graph::Palette;       // what the indices are shown in
    graph::Readout readout_ = graph::NoReadout();
    std::vector<std::uint8_t> rgba_ = std::vector<std::uint8_t>(graph::Width * graph::Height * 4);
};

}  // namespace

graph::Probe PageScreenProbe() {
    return [](text::Keyboard&) { return std::make_unique<PageScreen>(); };
}

}  // namespace screens

// Called by the page's script as the pointer moves over the canvas, also while
// the program is suspended waiting for a key: it only reads what the device
// was given, and never waits itself. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ft_page_readout_at(int x, int y) {
    return screens::PageScreen::ReadoutAt(x, y);
}
