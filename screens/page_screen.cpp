#include "screens/page_screen.h"

#include <cstdint>
#include <string>
#include <vector>

// The page's side (web/library.js).
extern "C" {
void ft_page_show_canvas(int shown);
// Puts 640 x 480 pixels of RGBA on the canvas.
void ft_page_present(const std::uint8_t* rgba);
// The line above the canvas (UTF-8; empty for none).
void ft_page_caption(const char* text);
}

namespace screens {
namespace {

class PageScreen final : public graph::Device {
public:
    bool Open() override {
        ft_page_show_canvas(1);
        return true;
    }
    // The frame has the texts and lines drawn on it: pixels are all it needs.
    void Present(const graph::Frame& frame, std::span<const graph::Text>, std::span<const graph::Line>) override {
        std::uint8_t* out = rgba_.data();
        for (const std::uint8_t index : frame) {
            const graph::Rgb c = graph::Palette[index & 15];
            *out++ = c.r;
            *out++ = c.g;
            *out++ = c.b;
            *out++ = 255;
        }
        ft_page_present(rgba_.data());
    }
    void Close() override { ft_page_show_canvas(0); }
    void Caption(const std::string& caption) override { ft_page_caption(caption.c_str()); }

private:
    std::vector<std::uint8_t> rgba_ = std::vector<std::uint8_t>(graph::Width * graph::Height * 4);
};

}  // namespace

graph::Probe PageScreenProbe() {
    return [] { return std::make_unique<PageScreen>(); };
}

}  // namespace screens
