// The lesson: what the menu hands each graphics demonstration. It owns the
// workspace the demonstrations compute in, the canvas they draw on, the values
// the student has chosen and the replay that shows a change of them, and
// offers the services the demonstrations call: the opening of the screen, a
// pair of images shown with its caption, and the two kinds of pause.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/extended.h"
#include "common/grid.h"
#include "demos/parameters.h"
#include "demos/replay.h"
#include "demos/screen_keys.h"
#include "graph/canvas.h"
#include "graph/screen_info.h"
#include "graph/session.h"
#include "text/console.h"
#include "text/keyboard.h"

class Lesson {
public:
    // `keyboard`: the one the program reads its keys from, on whose clock an S
    // held down is told from one typed again; `session`: the screen session
    // its screens are shown in.
    Lesson(text::Keyboard& keyboard, graph::Session& session) : keyboard_(keyboard), session_(session) {}

    // The canvas the demonstrations draw on: bound for the drawing with the
    // lesson's session while Run and OpenGraphics last (graph::DrawingOn).
    graph::Canvas& Canvas() { return canvas_; }

    // The workspace: two fields and the rows and columns in use (8 or 16). It
    // lasts as long as the lesson; every demonstration writes each element it
    // later reads before it reads it.
    Field FieldA{};
    Field FieldB{};
    std::int16_t GridSize = 16;

    // Runs a demonstration's steps, from its starting values, to their end
    // (or the way back to the menu). At every pause, keys typed there change
    // the values: Left and Right (or '-' and '+') the first by one step, Up
    // and Down the second (where there is one), Home back to the starting
    // values, Tab and Shift-Tab walk the readout's cell through the images
    // (graph::ChooseNextCell), S (or s) saves the screen on view as a picture
    // file in the current directory (SaveScreen; an S held down, each repeat
    // the same character sooner than 0.7 s after the one before, saves it
    // once), P (or p) shows the screen on view in the next set of colours
    // (palettes::All; the frame stays as it is, the caption names them, and
    // they stay for the rest of the run); a key past the end of a range (or
    // Up and Down where there is no second value) rings the bell and changes
    // nothing. A change is the replay (demos/replay.h): the run ends and the
    // steps run again at the new values, their pauses before the screen on
    // view passing, so that nothing is shown until that screen is drawn anew;
    // its pause waits again. Keys typed ahead of a WaitForEnter pause are
    // thrown away, these among them.
    using Steps = void (*)(Lesson&);
    void Run(Demonstration demonstration, Steps steps);
    // For tests and benchmarks: the next Run starts from these values instead.
    void StartAt(LessonValues values) { startAt_ = values; }

    // The values of the run, as the demonstrations use them.
    int Periods() const { return values_.first; }
    Extended AddedConstant() const { return Extended(values_.first) / 2; }
    std::int16_t BlockHalfWidth() const { return static_cast<std::int16_t>(values_.first); }
    bool MaskPasses() const { return values_.second == PassMask; }
    LessonValues Values() const { return values_; }
    // For tests: how often the steps have run, replays included.
    int Runs() const { return runs_; }

    // The graphics screen opened afresh on the lesson's canvas, with its two
    // frames (as the menu opens it before a graphics option).
    void OpenGraphics();
    // Screen `screen` (from 1): the pair drawn (n = GridSize) and captioned.
    void ShowRealPair(const Grid& left, const Grid& right, int screen);
    void ShowMagnitudePair(const Grid& leftRe, const Grid& leftIm, const Grid& rightRe, const Grid& rightIm,
                           int screen);
    // The pause after a screen: WaitForEnter throws the keys typed ahead away
    // first, SkipLine does not (every Enter typed ahead moves on a screen).
    void WaitForEnter();
    void SkipLine(text::Where where = text::Where::current());

    // The screen on view as a PNG file (its colours as shown, its caption as
    // the picture's description) named fourier-tutor-<option>-<screen>.png,
    // -2, -3, ... before ".png" where that is taken; the caption line says
    // where it went, or why it was not saved, until the next screen.
    void SaveScreen();

private:
    // The caption of the screen last shown, at the values and colours of now.
    void Caption();
    bool TakeKey(std::uint8_t code, bool extended, bool more);
    // The keys that act on the screen on view and leave the values (Tab,
    // Shift-Tab, S); false for any other.
    bool TakeScreenKey(std::uint8_t code, bool extended);
    // The keys of the values; the others join the line.
    bool TakeValueKey(std::uint8_t code, bool extended, bool more);
    // The next values where they are within their ranges (the bell where
    // not); the last key of a burst has the screen on view computed anew.
    bool Change(LessonValues next, bool more);
    // Where the values differ from those the screen on view was computed
    // with, the replay: this run ends, and the steps run again at them (true).
    bool ReplayIfChanged();

    text::Keyboard& keyboard_;
    graph::Session& session_;
    graph::Canvas canvas_;
    Demonstration demonstration_ = Demonstration::SamplingDemo1;
    LessonValues values_{};
    std::optional<LessonValues> startAt_;
    int screen_ = 0;          // the screen last shown
    graph::ScreenInfo info_;  // what it is (its caption is made from it)
    bool saveAsked_ = false;  // S among the keys of a burst
    int runs_ = 0;            // the steps run, replays included
    // The values of this run of the steps, the screen on view's among them.
    LessonValues computedWith_{};
    // The steps run again for a change of the values.
    Replay replay_;
    // The S taken last, unless the screen was shown or another key taken since.
    screen_keys::SaveKeyRepeat saveKey_;
};
