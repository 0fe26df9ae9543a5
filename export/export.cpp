#include "export/export.h"

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "demos/captions.h"
#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/sampling_lab.h"
#include "demos/sampling_picture.h"
#include "demos/screen_steps.h"
#include "graph/graph.h"
#include "graph/screen.h"
#include "graph/session.h"
#include "export/export_files.h"
#include "text/console.h"
#include "text/keyboard.h"

namespace lesson_export {
namespace {

// ---- The lesson run with nobody watching -----------------------------------

// Where the frames go: kept, each with the caption it was shown with and
// what its screen is.
struct Captured {
    std::vector<graph::Frame> frames;
    std::vector<std::string> captions;
    std::vector<graph::ScreenInfo> infos;
};

class CapturingScreen final : public graph::Device {
public:
    explicit CapturingScreen(std::shared_ptr<Captured> into) : into_(std::move(into)) {}
    bool Open() override { return true; }
    void Close() override {}
    void Caption(const std::string& caption) override { caption_ = caption; }
    void TakeScreenInfo(const graph::ScreenInfo& info) override { info_ = info; }
    void Present(const graph::Frame& frame, std::span<const graph::Text>, std::span<const graph::Line>) override {
        into_->frames.push_back(frame);
        into_->captions.push_back(caption_);
        into_->infos.push_back(info_);
    }

private:
    std::shared_ptr<Captured> into_;
    std::string caption_;
    graph::ScreenInfo info_;
};

// Where option 1's picture is drawn: a screen for a picture beside the text,
// shown nowhere; the picture is taken from the frame drawn.
class BesideNoText final : public graph::Device {
public:
    bool Open() override { return false; }
    bool OpenBesideText() override { return true; }
    void Close() override {}
    void Present(const graph::Frame&, std::span<const graph::Text>, std::span<const graph::Line>) override {}
};

// The console's text goes nowhere.
class NoOutput final : public text::Output {
public:
    bool Write(std::string_view) override { return true; }
    bool ClearScreen() override { return true; }
    bool SetBackground(int) override { return true; }
    bool ResetColours() override { return true; }
};

// An Enter each time the program waits for a key, as many as it has screens;
// past them the input ends.
class EnterAtEveryPause final : public text::KeySource {
public:
    explicit EnterAtEveryPause(int enters) : left_(enters) {}
    bool Primary() const override { return true; }
    bool WaitSeesAllInput() const override { return true; }
    void WaitReady(int) override {
        if (left_ > 0) {
            --left_;
            ready_ = true;
        }
    }
    Pump Move(text::Keyboard& keyboard) override {
        if (ready_) keyboard.Push('\r', true);
        const bool moved = ready_;
        ready_ = false;
        return moved || left_ > 0 ? Pump::Ok : Pump::End;
    }

private:
    int left_;
    bool ready_ = false;
};

struct Demo {
    char option;
    Demonstration demonstration;
    Lesson::Steps steps;
};

constexpr Demo Demos[] = {
    {'2', Demonstration::SamplingDemo1, SamplingDemo2D1},
    {'3', Demonstration::SamplingDemo2, SamplingDemo2D2},
    {'4', Demonstration::PhaseContrast, PhaseContrast},
    {'5', Demonstration::AmplitudeFilter, AmplitudeFilter},
};

// What the export runs the lesson with, kept for the whole export as the menu
// keeps its session and lesson for the run: the keyboard, a screen session
// whose device keeps every frame presented, and the lesson shown on it.
struct LessonRun {
    explicit LessonRun(text::Keyboard& keys)
        : keyboard(keys),
          captured(std::make_shared<Captured>()),
          screen(keys, {[into = captured](text::Keyboard&) { return std::make_unique<CapturingScreen>(into); }}),
          lesson(keys, screen) {}
    text::Keyboard& keyboard;
    std::shared_ptr<Captured> captured;
    graph::Session screen;
    Lesson lesson;
};

// The demonstration from `values`, as the menu runs it, Enter at every pause
// (the keyboard reset before and after): the frames it presented.
Captured RunDemo(LessonRun& run, const Demo& demo, LessonValues values) {
    EnterAtEveryPause keys(ScreenCount(demo.demonstration));
    run.keyboard.Reset();
    text::UseDevices(std::make_unique<NoOutput>(), &keys);
    {
        const graph::DrawingOn drawing(run.screen, run.lesson.Canvas());
        OpenGraphics();
        run.lesson.GridSize = 16;
        run.lesson.StartAt(values);
        run.lesson.Run(demo.demonstration, demo.steps);
        text::EndReads(text::ReadEnd::AtLineEnd);
        RestoreCrtMode();
    }
    text::Reset();
    run.keyboard.Reset();
    return std::exchange(*run.captured, Captured{});
}

// "periods3", "constant-0.5", "block4-pass": the values in a file's name.
std::string ValuesName(Demonstration d, LessonValues v) {
    switch (d) {
        case Demonstration::SamplingDemo1:
        case Demonstration::SamplingDemo2: return "periods" + std::to_string(v.first);
        case Demonstration::PhaseContrast: return "constant" + HalvesText(v.first);
        case Demonstration::AmplitudeFilter: break;
    }
    return "block" + std::to_string(2 * v.first) + (v.second == PassMask ? "-pass" : "-stop");
}

std::optional<LessonValues> GivenValues(const Request& request, Demonstration d) {
    switch (d) {
        case Demonstration::SamplingDemo1:
        case Demonstration::SamplingDemo2: return request.sampling;
        case Demonstration::PhaseContrast: return request.phase;
        case Demonstration::AmplitudeFilter: break;
    }
    return request.filter;
}

ScreenSet SetOf(LessonRun& lessonRun, const Demo& demo, LessonValues values, bool given) {
    Captured run = RunDemo(lessonRun, demo, values);
    ScreenSet set;
    set.option = demo.option;
    set.stem = std::string("option") + demo.option;
    if (given) {
        set.valuesName = ValuesName(demo.demonstration, values);
        set.stem += "-" + set.valuesName;
    }
    set.frames = std::move(run.frames);
    set.captions = std::move(run.captions);
    set.infos = std::move(run.infos);
    return set;
}

}  // namespace

std::vector<ScreenSet> RunScreens(const Request& request, text::Keyboard& keyboard) {
    LessonRun run(keyboard);
    std::vector<ScreenSet> sets;
    for (const Demo& demo : Demos) {
        sets.push_back(SetOf(run, demo, StartingValues(demo.demonstration), false));
        if (const auto given = GivenValues(request, demo.demonstration)) sets.push_back(SetOf(run, demo, *given, true));
    }
    return sets;
}

graph::Frame LabPicture(const LabSet& set) {
    // The picture is drawn without a wait for a key: its session's keyboard is
    // one of its own, which nothing reads.
    text::Keyboard noKeys;
    graph::Session screen(noKeys, {[](text::Keyboard&) { return std::make_unique<BesideNoText>(); }});
    graph::Canvas canvas;
    const graph::DrawingOn drawing(screen, canvas);
    graph::Frame frame{};
    if (graph::OpenBesideText()) {
        (void)DrawSamplingPicture(ComputeLab(set.values));
        frame = canvas.Pixels();
        RestoreCrtMode();
    }
    return frame;
}

int Export(const Request& request, text::Keyboard& keyboard) {
    const std::vector<ScreenSet> sets = RunScreens(request, keyboard);
    std::string why;
    if (WriteExport(request, sets, LabSets(request), why)) return 0;
    std::fprintf(stderr, "fourier-tutor: %s\n", why.c_str());
    return 1;
}

}  // namespace lesson_export
