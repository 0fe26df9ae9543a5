// The graphics screen inside the terminal itself, for sessions where no window
// can be made (no display named, as over SSH or on a text console, or one that
// takes no window): on the terminal's alternate screen with the cursor hidden,
// as an image in the kitty graphics protocol or in sixel where the terminal
// says it can show one, otherwise as coloured half-block text cells; the mouse
// reported meanwhile reads values out on the caption's row. A picture beside
// the text goes into the ordinary text flow instead, below what was written,
// and is drawn anew there in its own place (terminal_flow.h).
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
#include <optional>
#include <string>
#include <utility>

#include "graph/screen.h"
#include "graph/readout.h"
#include "pictures/character_plot.h"
#include "pictures/picture_map.h"
#include "screens/terminal_detect.h"
#include "screens/terminal_flow.h"
#include "screens/terminal_layout.h"
#include "pictures/kitty.h"
#include "pictures/sixel.h"
#include "pictures/text_cells.h"
#include "text/console.h"
#include "text/control_sequences.h"
#include "text/job_control.h"
#include "text/key_decoder.h"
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

constexpr int DetectionWaitMs = 200;

bool Write(std::string_view bytes) { return text::WriteAll(STDOUT_FILENO, bytes); }

using terminal_layout::Size;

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

// The picture's screen: the alternate screen, cleared, the cursor hidden, the
// mouse reported.
const std::string EnterSequence = std::string(text::EnterAlternateScreen) + std::string(text::HideCursor) +
                                  std::string(text::CursorHome) + std::string(text::EraseScreen) +
                                  std::string(text::ReportMouse);
// Back to the text screen: no more mouse reports, the cursor shown, the
// alternate screen left.
const std::string LeaveSequence =
    std::string(text::StopMouseReports) + std::string(text::ShowCursor) + std::string(text::LeaveAlternateScreen);
// And on it again after a stop of the job, as when it was first entered.
const std::string& ReturnSequence = EnterSequence;

// The colour an outline takes on a cell of `colour`: white, or black on white.
std::uint8_t OutlineColour(std::uint8_t colour) { return colour == 15 ? 0 : 15; }

class TerminalScreen final : public graph::Device, public text::KeySource {
public:
    // `graphics`: the form of the picture on the alternate screen; `flow`: of
    // a picture in the text flow (which may be taller than the text area).
    // `keyboard`: the one its resize notices go to while the picture is on the
    // alternate screen.
    TerminalScreen(text::Keyboard& keyboard, Graphics graphics, Graphics flow, int pixelWidth, int pixelHeight)
        : keyboard_(keyboard),
          graphics_(graphics),
          flow_(flow),
          reportedWidth_(pixelWidth),
          reportedHeight_(pixelHeight) {}

    bool Open() override {
        // The alternate screen and the hooks that give it back come together:
        // a stop that comes meanwhile is acted on once both are there.
        const text::JobControlHold hold;
        if (!Write(EnterSequence)) return false;
        open_ = true;
        beside_ = false;
        text::SuppressEcho(true);  // typed keys would scroll the picture
        if (resizePipe[0] < 0 && ::pipe2(resizePipe, O_NONBLOCK | O_CLOEXEC) == 0) {
            struct sigaction sa {};
            sa.sa_handler = OnResize;
            sigemptyset(&sa.sa_mask);
            ::sigaction(SIGWINCH, &sa, nullptr);
        }
        source_ = keyboard_.AddSource(this);
        cleanup_ = text::AddCleanup([](bool) { (void)text::WriteAll(STDOUT_FILENO, LeaveSequence); });
        beforeReport_ = text::AddBeforeReport([this] { Leave(); });
        // While the job is stopped the shell has the text screen; the picture
        // comes back when it continues.
        job_ = text::AddJobControl([] { Write(LeaveSequence); },
                                   [this](bool) {
                                       Write(ReturnSequence);
                                       if (haveFrame_) Show();
                                   });
        text::StandardInputDecoder().SetMouseSink([this](const text::MouseReport& report) { Pointer(report); });
        return true;
    }

    // Nothing is written until the picture is presented: an Enter typed ahead
    // shows nothing.
    bool OpenBesideText() override {
        if (open_) return false;
        open_ = true;
        beside_ = true;
        return true;
    }

    void Present(const Frame& frame, std::span<const Text> texts, std::span<const Line> lines) override {
        if (!open_) return;
        last_ = frame;
        texts_.assign(texts.begin(), texts.end());  // kept with the frame for redrawing after a resize
        lines_.assign(lines.begin(), lines.end());
        line_ = caption_;
        if (beside_) {
            WriteInTheFlow();
            return;
        }
        haveFrame_ = true;
        Show();
    }

    void Close() override {
        if (beside_) {
            open_ = beside_ = false;
            flow_.Forget();
            return;
        }
        Leave();
    }

    void Caption(const std::string& caption) override { caption_ = caption; }

    void TakeColours(const graph::Colours& colours) override { colours_ = colours; }

    void TakeReadout(const graph::Readout& readout) override {
        readout_ = readout;
        chosen_.reset();
    }

    // The caption's row keeps the new screen's caption until the mouse is
    // reported at another cell than the last (a click where it rests is no move).
    void NewScreen() override { resting_ = true; }

    void ShowChosenCell(std::optional<graph::ReadoutCell> cell) override {
        chosen_ = cell;
        if (!open_) return;
        line_ = cell && graph::HasCells(readout_) ? graph::CellText(readout_, *cell) : caption_;
        if (beside_ && flow_.Written()) WriteInTheFlow();
        else if (!beside_ && haveFrame_) Show();
    }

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
        // The hooks go and the text screen comes back together: a stop that
        // comes meanwhile is acted on once the leaving is written whole.
        const text::JobControlHold hold;
        open_ = false;
        haveFrame_ = false;
        text::StandardInputDecoder().SetMouseSink(nullptr);
        mouseCell_.reset();  // unknown until the mouse is reported again
        source_.Remove();
        cleanup_.Remove();
        beforeReport_.Remove();
        job_.Remove();
        text::SuppressEcho(false);
        Write(LeaveSequence);
    }

    // The picture beside the text, where the cursor is: an image or the
    // character plot, with the chosen cell outlined, the caption's line (or
    // the chosen cell's text) below it, and the cursor at the start of the
    // next line; drawn again, in the place of the picture written before
    // (FlowPictures).
    void WriteInTheFlow() {
        std::vector<Line> lines;
        const Frame& frame = Outlined(lines);
        text::WritePicture(STDOUT_FILENO,
                           flow_.Bytes(frame, texts_, line_, Fitted(), colours_, text::TrueColourAnnounced()));
    }

    // The terminal as it is now, for fitting a picture to it.
    terminal_layout::Terminal Fitted() const { return {TerminalSize(), reportedWidth_, reportedHeight_}; }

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

    // The frame with the chosen cell outlined on a copy of it (the frame
    // itself where none is chosen), and the lines with the outline's sides
    // among them for the text cells.
    const Frame& Outlined(std::vector<Line>& lines) {
        lines = lines_;
        if (!chosen_ || !graph::HasCells(readout_)) return last_;
        outlined_ = last_;
        const graph::ReadoutRect r = graph::CellRect(readout_, *chosen_);
        const int cx = std::clamp((r.left + r.right) / 2, 0, Width - 1);
        const int cy = std::clamp((r.top + r.bottom) / 2, 0, Height - 1);
        const std::uint8_t colour = OutlineColour(last_[static_cast<std::size_t>(cy * Width + cx)]);
        const auto put = [&](int x, int y) {
            if (x >= 0 && x < Width && y >= 0 && y < Height)
                outlined_[static_cast<std::size_t>(y * Width + x)] = colour;
        };
        for (int x = r.left; x <= r.right; ++x) put(x, r.top), put(x, r.bottom);
        for (int y = r.top; y <= r.bottom; ++y) put(r.left, y), put(r.right, y);
        lines.push_back({r.left, r.top, r.right, r.top});
        lines.push_back({r.left, r.bottom, r.right, r.bottom});
        lines.push_back({r.left, r.top, r.left, r.bottom});
        lines.push_back({r.right, r.top, r.right, r.bottom});
        return outlined_;
    }

    void Draw() {
        const terminal_layout::Terminal terminal = Fitted();
        terminal_layout::Screen fit;
        std::string bytes;
        std::vector<Line> lines;
        const Frame* frame = &Outlined(lines);
        // An encoding that fails (it throws: no memory, a broken compression)
        // gives way to the next form that can show the picture: an image to
        // text cells, for the rest of the run, the image shown before taken
        // away. Where text cells fail too, the program ends with the run-time
        // error report, after every way out has restored the terminal.
        for (;;) {
            fit = terminal_layout::FitScreen(graphics_, terminal, !caption_.empty());
            try {
                bytes += Encode(*frame, lines, fit);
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
        map_ = fit.map;
        captionRow_ = fit.captionRow;
        columns_ = fit.captionColumns;
        if (!line_.empty()) bytes += CaptionBytes();
        text::WritePicture(STDOUT_FILENO, bytes);
    }

    // The caption's row as it reads now (nothing where there is none).
    std::string CaptionBytes() const { return CaptionRowBytes(captionRow_, columns_, line_); }

    // A report of the mouse: the caption's row reads out what is under it,
    // written where that has changed; not while it rests on a screen drawn
    // anew.
    void Pointer(const text::MouseReport& report) {
        const std::pair cell{report.column, report.row};
        const bool moved = mouseCell_ != cell;
        mouseCell_ = cell;
        if (resting_ && !moved) return;
        resting_ = false;
        const auto text = LineAt(report);
        if (!text || *text == line_) return;
        line_ = *text;
        text::WritePicture(STDOUT_FILENO, CaptionBytes());
    }

    // What the caption's row says with the mouse at a report's cell: the
    // readout under it, or the screen's caption where there is none; nothing
    // while no picture is shown.
    std::optional<std::string> LineAt(const text::MouseReport& report) const {
        if (!open_ || beside_ || !haveFrame_) return std::nullopt;
        return PointerText(map_, readout_, caption_, report.column - 1, report.row - 1);
    }

    // The picture of a frame in the form and size the terminal's fit gives.
    std::string Encode(const Frame& frame, std::span<const Line> lines, const terminal_layout::Screen& fit) const {
        switch (fit.form) {
            case Graphics::Sixel: return EncodeSixel(frame, fit.scale, colours_);
            case Graphics::Kitty: return EncodeKitty(frame, fit.columns, fit.rows, fit.scale, colours_);
            case Graphics::TextCells:
                return EncodeTextCells(frame, fit.columns, fit.rows, text::TrueColourAnnounced(), texts_, lines,
                                       colours_);
        }
        return {};
    }

    text::Keyboard& keyboard_;
    Graphics graphics_;
    FlowPictures flow_;  // the pictures beside the text
    int reportedWidth_, reportedHeight_;
    Frame last_{}, outlined_{};
    std::vector<Text> texts_;
    std::vector<Line> lines_;
    std::string caption_;
    graph::Colours colours_ = graph::Palette;  // what the indices are shown in
    // What the frame was drawn from, the cell the keyboard chose and what the
    // caption's row says now: the caption, or what the mouse or the keyboard
    // read out last.
    graph::Readout readout_ = graph::NoReadout();
    std::optional<graph::ReadoutCell> chosen_;
    std::string line_;
    // The mouse's cell as last reported (column and row, from 1), and whether
    // it has stayed there since the screen on view was drawn anew.
    std::optional<std::pair<int, int>> mouseCell_;
    bool resting_ = false;
    PictureMap map_;
    int captionRow_ = 0, columns_ = 0;
    bool haveFrame_ = false;
    bool open_ = false;
    bool beside_ = false;  // open for a picture in the text flow
    bool drawing_ = false, redraw_ = false;
    // While the picture is on the terminal: its resize notices are a key source,
    // every way out leaves the alternate screen, and the last words of the
    // program are written on the text screen.
    // While the job is stopped the text screen is the shell's.
    text::Registration source_, cleanup_, beforeReport_, job_;
};

}  // namespace

std::string CaptionRowBytes(int row, int columns, const std::string& text) {
    std::string bytes;
    if (row <= 0) return bytes;
    bytes += text::ResetAttributes;
    text::AppendCursorTo(bytes, row, 1);
    bytes += text::EraseLineRight;
    bytes += FitToColumns(text, columns);
    return bytes;
}

graph::Probe TerminalProbe() {
    return [](text::Keyboard& keyboard) -> std::unique_ptr<graph::Device> {
        // Pictures need a terminal on both sides: the queries go out and their
        // replies come back through it.
        if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return nullptr;
        const Size size = TerminalSize();
        if (!terminal_layout::RoomForThePicture(size)) return nullptr;
        const auto answer =
            Detect(STDIN_FILENO, STDOUT_FILENO, DetectionWaitMs, keyboard, text::StandardInputDecoder());
        // In the text flow the picture may be taller than the text area.
        const Graphics flow = answer.graphics;
        const Graphics graphics =
            terminal_layout::ScreenForm(answer.graphics, {size, answer.pixelWidth, answer.pixelHeight});
        return std::make_unique<TerminalScreen>(keyboard, graphics, flow, answer.pixelWidth, answer.pixelHeight);
    };
}

}  // namespace screens
