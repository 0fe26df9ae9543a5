// The graphics screen inside the terminal itself, for sessions where no window
// can be made (no display named, as over SSH or on a text console, or one that
// takes no window): on the terminal's alternate screen with the cursor hidden,
// as an image in the kitty graphics protocol or in sixel where the terminal
// says it can show one, otherwise as coloured half-block text cells.
#include "screens/terminal_screen.h"

#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX, not in <csignal>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "graph/screen.h"
#include "screens/terminal_detect.h"
#include "screens/kitty.h"
#include "screens/sixel.h"
#include "screens/text_cells.h"
#include "text/console.h"
#include "text/control_sequences.h"
#include "text/job_control.h"
#include "text/keyboard.h"
#include "text/process.h"
#include "text/terminal_io.h"

namespace screens {
namespace {

using graph::Frame;
using graph::Height;
using graph::Line;
using graph::Text;
using graph::Width;

// The smallest text area the picture is shown in: a column for every 16
// pixels of the frame's width and a row (two half blocks) for every 40 of its
// height; coarser, the frame's details would run together.
constexpr int MinColumns = Width / 16;
constexpr int MinRows = Height / 40;
constexpr int DetectionWaitMs = 200;

bool Write(std::string_view bytes) { return text::WriteAll(STDOUT_FILENO, bytes); }

struct Size {
    int columns = 0, rows = 0, pixelWidth = 0, pixelHeight = 0;
};

Size TerminalSize() {
    Size s;
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
        s.columns = ws.ws_col;
        s.rows = ws.ws_row;
        s.pixelWidth = ws.ws_xpixel;
        s.pixelHeight = ws.ws_ypixel;
    }
    return s;
}

// Written by the SIGWINCH handler, read by the device's key source: a change of
// the terminal's size wakes the wait for a key, and the frame is drawn anew.
int resizePipe[2] = {-1, -1};

void OnResize(int) {
    if (resizePipe[1] >= 0) {
        const int saved = errno;  // the program may be about to look at errno
        const char c = 1;
        (void)!::write(resizePipe[1], &c, 1);
        errno = saved;
    }
}

// The first `columns` characters of a UTF-8 text (one column each).
std::string FitToColumns(const std::string& text, int columns) {
    std::size_t end = 0;
    for (int shown = 0; end < text.size() && shown < columns; ++shown) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

// Back to the text screen: the cursor shown, the alternate screen left.
const std::string LeaveSequence = std::string(text::ShowCursor) + std::string(text::LeaveAlternateScreen);
// And on it again, after a stop of the job: the alternate screen, cleared, the cursor hidden.
const std::string ReturnSequence = std::string(text::EnterAlternateScreen) + std::string(text::HideCursor) +
                                   std::string(text::CursorHome) + std::string(text::EraseScreen);

class TerminalScreen final : public graph::Device, public text::KeySource {
public:
    TerminalScreen(Graphics graphics, int pixelWidth, int pixelHeight)
        : graphics_(graphics), reportedWidth_(pixelWidth), reportedHeight_(pixelHeight) {}

    bool Open() override {
        if (!Write(std::string(text::EnterAlternateScreen) + std::string(text::HideCursor) +
                   std::string(text::CursorHome) + std::string(text::EraseScreen)))
            return false;
        open_ = true;
        text::SuppressEcho(true);  // typed keys would scroll the picture
        if (resizePipe[0] < 0 && ::pipe2(resizePipe, O_NONBLOCK | O_CLOEXEC) == 0) {
            struct sigaction sa {};
            sa.sa_handler = OnResize;
            sigemptyset(&sa.sa_mask);
            ::sigaction(SIGWINCH, &sa, nullptr);
        }
        source_ = text::TheKeyboard().AddSource(this);
        cleanup_ = text::AddCleanup([](bool) { (void)text::WriteAll(STDOUT_FILENO, LeaveSequence); });
        beforeReport_ = text::AddBeforeReport([this] { Leave(); });
        // While the job is stopped the shell has the text screen; the picture
        // comes back when it continues.
        job_ = text::AddJobControl([] { Write(LeaveSequence); },
                                   [this](bool) {
                                       Write(ReturnSequence);
                                       if (haveFrame_) Show();
                                   });
        return true;
    }

    void Present(const Frame& frame, std::span<const Text> texts, std::span<const Line> lines) override {
        if (!open_) return;
        last_ = frame;
        texts_.assign(texts.begin(), texts.end());  // kept with the frame for redrawing after a resize
        lines_.assign(lines.begin(), lines.end());
        haveFrame_ = true;
        Show();
    }

    void Close() override { Leave(); }

    void Caption(const std::string& caption) override { caption_ = caption; }

    // The resize notices, as a source the keyboard waits on.
    int Fd() const override { return resizePipe[0]; }
    Pump Move(text::Keyboard&) override {
        char buf[64];
        bool resized = false;
        while (resizePipe[0] >= 0 && ::read(resizePipe[0], buf, sizeof buf) > 0) resized = true;
        if (resized && open_ && haveFrame_) Show();
        return Pump::Ok;
    }

private:
    void Leave() {
        if (!open_) return;
        open_ = false;
        haveFrame_ = false;
        source_.Remove();
        cleanup_.Remove();
        beforeReport_.Remove();
        job_.Remove();
        text::SuppressEcho(false);
        Write(LeaveSequence);
    }

    // Draws the frame; again, whole, where a stop of the job cut the drawing
    // short (the terminal taken again asks for the picture while it is written).
    void Show() {
        if (drawing_) {
            redraw_ = true;
            return;
        }
        drawing_ = true;
        do {
            redraw_ = false;
            Draw();
        } while (redraw_ && open_ && haveFrame_);
        drawing_ = false;
    }

    void Draw() {
        const Size size = TerminalSize();
        int captionRow = 0;
        std::string bytes;
        // An encoding that fails (it throws: no memory, a broken compression)
        // gives way to the next form that can show the picture: an image to
        // text cells, for the rest of the run, the image shown before taken
        // away. Where text cells fail too, the program ends with the run-time
        // error report, after every way out has restored the terminal.
        for (;;) {
            try {
                bytes += Encode(size, captionRow);
                break;
            } catch (const std::exception&) {
                if (graphics_ == Graphics::TextCells) {
                    text::RunTimeError(text::WriteFault, text::Where::current());
                }
                if (graphics_ == Graphics::Kitty) bytes = KittyDeleteImage();
                bytes += text::CursorHome;
                bytes += text::EraseScreen;
                graphics_ = Graphics::TextCells;
            }
        }
        if (!caption_.empty() && captionRow > 0 && captionRow <= size.rows) {
            bytes += text::ResetAttributes;
            text::AppendCursorTo(bytes, captionRow, 1);
            bytes += text::EraseLineRight;
            bytes += FitToColumns(caption_, size.columns);
        }
        text::WritePicture(STDOUT_FILENO, bytes);
    }

    // The terminal as a picture is fitted to it: its text area in pixels, as
    // it tells them now or told them when it was detected, and the height of
    // a row in pixels (0 where the pixels are not known).
    struct PixelArea {
        const Size& size;
        int pixelWidth, pixelHeight;
        bool knownPixels;
        int cellHeight;

        // The row below a picture `height` pixels high.
        int RowBelow(int height) const { return cellHeight > 0 ? (height + cellHeight - 1) / cellHeight + 1 : 0; }
    };

    // The picture of the last frame in the form the terminal shows, for a
    // terminal of `size`, and the row for the caption below it (0: none).
    std::string Encode(const Size& size, int& captionRow) const {
        const int pixelWidth = size.pixelWidth > 0 ? size.pixelWidth : reportedWidth_;
        const int pixelHeight = size.pixelHeight > 0 ? size.pixelHeight : reportedHeight_;
        const bool knownPixels = pixelWidth > 0 && pixelHeight > 0 && size.columns > 0 && size.rows > 0;
        // The caption goes on the row below the picture, which is made to
        // leave one row free for it where that can be done; it never covers
        // the picture.
        const int cellHeight = knownPixels ? pixelHeight / size.rows : 0;
        const PixelArea area{size, pixelWidth, pixelHeight, knownPixels, cellHeight};
        captionRow = 0;
        switch (graphics_) {
            case Graphics::Sixel: return SixelPicture(area, captionRow);
            case Graphics::Kitty: return KittyPicture(area, captionRow);
            case Graphics::TextCells: return TextCellPicture(size, captionRow);
        }
        return {};
    }

    // The sixel picture at the largest whole scale that fits, at least 1.
    std::string SixelPicture(const PixelArea& a, int& captionRow) const {
        int scale = 1;
        const int room = a.pixelHeight - (caption_.empty() ? 0 : a.cellHeight);
        if (a.knownPixels) scale = std::clamp(std::min(a.pixelWidth / Width, room / Height), 1, MaxSixelScale);
        if (a.knownPixels && Height * scale <= room) captionRow = a.RowBelow(Height * scale);
        return std::string(text::CursorHome) + EncodeSixel(last_, scale);
    }

    // The kitty picture at the largest whole scale that fits, or where none
    // does, in cells.
    std::string KittyPicture(const PixelArea& a, int& captionRow) const {
        const Size& size = a.size;
        const int pixelWidth = a.pixelWidth, pixelHeight = a.pixelHeight;
        int columns = 0, rows = 0, scale = 1;
        if (a.knownPixels) {
            const int room = pixelHeight - (caption_.empty() || size.rows < 2 ? 0 : a.cellHeight);
            // The pixels of every row but the caption's, counted without
            // rounding the rows' height.
            const int above = caption_.empty() || size.rows < 2
                                  ? pixelHeight
                                  : static_cast<int>(static_cast<long long>(pixelHeight) * (size.rows - 1) / size.rows);
            const int whole = std::min({pixelWidth / Width, above / Height, MaxKittyScale});
            if (whole >= 1) {
                // The largest whole scale that fits, sent at that size
                // and shown one image pixel per screen pixel: every
                // pixel of the frame the same square of the screen.
                scale = whole;
                const long long covered = static_cast<long long>(Height) * scale * size.rows;
                captionRow = static_cast<int>((covered + pixelHeight - 1) / pixelHeight) + 1;
            } else {
                // Smaller than the frame: the largest picture of its
                // proportions that fits, in cells, stretched by the terminal.
                const double fit =
                    std::min(static_cast<double>(pixelWidth) / Width, static_cast<double>(room) / Height);
                columns = std::max(1, static_cast<int>(Width * fit * size.columns / pixelWidth));
                rows = std::max(1, static_cast<int>(Height * fit * size.rows / pixelHeight));
                if (rows < size.rows) captionRow = rows + 1;
            }
        }
        return std::string(text::CursorHome) + EncodeKitty(last_, columns, rows, scale);
    }

    // The text-cell picture over all the rows, or all but the caption's.
    std::string TextCellPicture(const Size& size, int& captionRow) const {
        int rows = std::max(size.rows, MinRows);
        if (!caption_.empty() && size.rows > MinRows) captionRow = rows--;
        return EncodeTextCells(last_, std::max(size.columns, MinColumns), rows, text::TrueColourAnnounced(), texts_,
                               lines_);
    }

    Graphics graphics_;
    int reportedWidth_, reportedHeight_;
    Frame last_{};
    std::vector<Text> texts_;
    std::vector<Line> lines_;
    std::string caption_;
    bool haveFrame_ = false;
    bool open_ = false;
    bool drawing_ = false, redraw_ = false;
    // While the picture is on the terminal: its resize notices are a key source,
    // every way out leaves the alternate screen, and the last words of the
    // program are written on the text screen.
    // While the job is stopped the text screen is the shell's.
    text::Registration source_, cleanup_, beforeReport_, job_;
};

}  // namespace

graph::Probe TerminalProbe() {
    return []() -> std::unique_ptr<graph::Device> {
        // Pictures need a terminal on both sides: the queries go out and their
        // replies come back through it.
        if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return nullptr;
        const Size size = TerminalSize();
        if (size.columns < MinColumns || size.rows < MinRows) return nullptr;
        const auto answer =
            Detect(STDIN_FILENO, STDOUT_FILENO, DetectionWaitMs, text::TheKeyboard(), text::StandardInputDecoder());
        Graphics graphics = answer.graphics;
        const int pixelWidth = size.pixelWidth > 0 ? size.pixelWidth : answer.pixelWidth;
        const int pixelHeight = size.pixelHeight > 0 ? size.pixelHeight : answer.pixelHeight;
        // A sixel image needs room for the whole frame where the terminal tells its size.
        if (graphics == Graphics::Sixel && pixelWidth > 0 && pixelHeight > 0 &&
            (pixelWidth < Width || pixelHeight < Height))
            graphics = Graphics::TextCells;
        return std::make_unique<TerminalScreen>(graphics, answer.pixelWidth, answer.pixelHeight);
    };
}

}  // namespace screens
