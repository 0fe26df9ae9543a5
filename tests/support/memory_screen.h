// A screen device that keeps what it is shown in memory, for tests and benchmarks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/canvas.h"
#include "graph/screen.h"
#include "graph/session.h"

namespace support {

// What the memory device has been asked to do.
struct MemoryScreenLog {
    int probes = 0;  // times the detection ran its probe
    int opens = 0;
    bool besideText = true;  // shows pictures beside the text
    int besideOpens = 0;     // of the openings, those for a picture beside the text
    int closes = 0;
    bool failOpen = false;  // set to make the next openings fail
    int presents = 0;
    bool keepFrames = true;            // copy each presented frame into `frames`
    std::vector<graph::Frame> frames;  // a copy per Present, oldest first
    // The texts and lines each Present was given (kept with the frames).
    std::vector<std::vector<graph::Text>> texts;
    std::vector<std::vector<graph::Line>> lines;
    std::vector<std::string> captions;     // the caption of each Present
    std::vector<graph::ScreenInfo> infos;  // and what its screen is (kept with the captions)
    std::vector<graph::Readout> readouts;  // the readout of each Present (kept with the frames)
    std::function<void()> onPresent;       // called at each Present, when set
    std::function<void()> onClose;         // called at each Close, when set
    // Each cell the keyboard chose, as the device was shown it (none: -1s).
    std::vector<graph::ReadoutCell> chosen;
    std::vector<graph::Colours> colours;  // the colours of each Present (kept with the frames)
};

class MemoryScreen final : public graph::Device {
public:
    explicit MemoryScreen(std::shared_ptr<MemoryScreenLog> log) : log_(std::move(log)) {}
    bool Open() override;
    void Present(const graph::Frame& frame, std::span<const graph::Text> texts,
                 std::span<const graph::Line> lines) override;
    void Close() override;
    void Caption(const std::string& caption) override { caption_ = caption; }
    void TakeScreenInfo(const graph::ScreenInfo& info) override { info_ = info; }
    void TakeReadout(const graph::Readout& readout) override { readout_ = readout; }
    bool OpenBesideText() override;
    void TakeColours(const graph::Colours& colours) override { colours_ = colours; }
    void ShowChosenCell(std::optional<graph::ReadoutCell> cell) override {
        log_->chosen.push_back(cell.value_or(graph::ReadoutCell{-1, -1, -1}));
    }

private:
    std::string caption_;
    graph::ScreenInfo info_;
    graph::Readout readout_ = graph::NoReadout();
    graph::Colours colours_ = graph::Palette;
    std::shared_ptr<MemoryScreenLog> log_;
};

// What a screen session's detection finds.
enum class Found { MemoryScreen, Nothing };

// A screen session of a test's own, on the console's keyboard, whose detection
// finds a memory device (or nothing; its probe is counted either way), with a
// canvas of its own bound for the drawing while it lasts: the plain
// procedures draw on that canvas and open the memory device. The menu runs on
// it with MainMenu(text::TheKeyboard(), screen.session) and draws on canvases
// of its own. `screen->frames` and `*screen` read the device's log.
class MemoryScreenSession {
public:
    explicit MemoryScreenSession(Found found = Found::MemoryScreen);
    MemoryScreenLog* operator->() const { return log.get(); }
    MemoryScreenLog& operator*() const { return *log; }

    std::shared_ptr<MemoryScreenLog> log;
    graph::Session session;
    graph::Canvas canvas;

private:
    graph::DrawingOn drawing_;
};

}  // namespace support
