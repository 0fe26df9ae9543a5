// The screen session: the detection of its device, the opening and closing of
// the screen, what is shown with the frame, and the presenting of the canvas
// bound with it; and the binding the plain procedures reach both through.
#include "graph/session.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "graph/binding.h"
#include "graph/graph.h"
#include "graph/screen.h"
#include "text/keyboard.h"

namespace graph {

namespace {

SessionState* BoundSession() { return Internals::bound.session; }

// Runs the probes at most once per session. The flag is set before they run, so a search that
// finds nothing is not repeated either, and later calls leave the device null.
void RunDetection(SessionState& s) {
    if (s.detected) return;
    s.detected = true;
    for (const Probe& probe : s.probes) {
        // Calling an empty std::function would throw.
        if (!probe) continue;
        s.device = probe(s.keyboard);
        if (s.device) return;
    }
}

// Shows the canvas on the open device where anything has changed since the
// device was last shown a frame.
void PresentCanvas(SessionState& s, CanvasState& canvas) {
    if (!s.open || !(s.changed || canvas.changed)) return;
    // Both flags are cleared before the device is called, so a change made during those calls
    // still counts for the next showing.
    s.changed = false;
    canvas.changed = false;
    // The calls keep the order Device documents: the new-screen notice before the colours, colours
    // and info before the caption, the readout after it. Present comes last because it shows the
    // frame with what the others handed over.
    if (s.drawnAnew) s.device->NewScreen();
    s.drawnAnew = false;
    s.device->TakeColours(s.colours);
    s.device->TakeScreenInfo(s.info);
    s.device->Caption(s.caption);
    s.device->TakeReadout(s.readout);
    s.device->Present(canvas.frame, canvas.texts, canvas.lines);
}

// The screen just opened: at each wait, the canvas bound with the session is
// presented.
void Opened(SessionState& s) {
    s.open = true;
    // The hook holds a reference to the session state, so it must be removed before that state is
    // destroyed; Close does this, and the destructor of Session calls Close.
    s.waitHook = s.keyboard.AddWaitHook([&s] {
        // A wait that happens while another session is bound shows nothing for this one. The
        // canvas is looked up at each wait, so a different canvas bound with the same session is
        // the one presented.
        if (Internals::bound.session == &s) PresentCanvas(s, *Internals::bound.canvas);
    });
}

// The screen as it is after opening: the canvas black, with nothing on it, in
// the default state; no caption, no readout.
void Cleared(SessionState& s, CanvasState& canvas) {
    ClearCanvas(canvas);
    s.caption.clear();
    s.info = ScreenInfo{};
    s.readout = NoReadout();
    s.chosen.reset();
    s.drawnAnew = true;
}

// Does nothing on a closed screen, so it may be called twice. The hook goes before the device
// closes, so that no later wait presents to it. The device itself is kept, and the screen can be
// opened again without another detection.
void Close(SessionState& s) {
    if (!s.open) return;
    s.open = false;
    s.waitHook.Remove();
    s.device->Close();
}

// Takes NextCell or PreviousCell as the step. The device is told directly and nothing is marked as
// changed, since the choice does not alter the frame.
void Choose(std::optional<ReadoutCell> (*step)(const Readout&, std::optional<ReadoutCell>)) {
    SessionState* s = BoundSession();
    if (!s || !s->open || !HasCells(s->readout)) return;
    s->chosen = step(s->readout, s->chosen);
    s->device->ShowChosenCell(s->chosen);
}

void TakeColours(SessionState& s, const Colours& colours) {
    const auto same = [](const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    // Giving the colours already in use does not cause another Present.
    if (std::equal(colours.begin(), colours.end(), s.colours.begin(), same)) return;
    s.colours = colours;
    s.changed = true;
}

}  // namespace

Session::Session(text::Keyboard& keyboard, std::vector<Probe> probes)
    : state_(std::make_unique<SessionState>(keyboard, std::move(probes))) {}

// The screen is closed first, while the device still exists to be closed; then the device is
// destroyed ahead of the rest of the state.
Session::~Session() {
    Close(*state_);
    state_->device.reset();
}

void Session::ShowColours(const Colours& colours) { TakeColours(*state_, colours); }

const Colours& Session::ShownColours() const { return state_->colours; }

// Remembers the binding it replaces, so that drawings can nest: an inner one takes over and its
// destructor gives the outer one back. They must therefore end in the reverse of the order they
// began. Session and canvas are bound as a pair, which is why other code tests only the session
// before using the canvas.
DrawingOn::DrawingOn(Session& session, Canvas& canvas)
    : outerSession_(Internals::bound.session), outerCanvas_(Internals::bound.canvas) {
    Internals::bound = {&Internals::Of(session), &Internals::Of(canvas)};
}

DrawingOn::~DrawingOn() { Internals::bound = {outerSession_, outerCanvas_}; }

bool OpenBesideText() {
    SessionState* s = BoundSession();
    if (!s) return false;
    RunDetection(*s);
    // The tests run from left to right: the device is asked only if there is one and no screen is
    // open, so a screen on view is left alone. A failure here does not touch the result that
    // GraphResult reads.
    if (!s->device || s->open || !s->device->OpenBesideText()) return false;
    Opened(*s);
    Cleared(*s, *Internals::bound.canvas);
    s->result = grOk;
    return true;
}

const Frame& Current() {
    // Static, because a reference to it is returned.
    static const Frame black{};
    return Internals::bound.canvas ? Internals::bound.canvas->frame : black;
}

const Readout& CurrentReadout() {
    static const Readout none = NoReadout();
    const SessionState* s = BoundSession();
    return s ? s->readout : none;
}

void Present() {
    if (const Bound& bound = Internals::bound; bound.session) PresentCanvas(*bound.session, *bound.canvas);
}

void SetCaption(std::string caption, ScreenInfo info) {
    SessionState* s = BoundSession();
    // Repeating the same caption and info leaves the session unchanged, so the next wait does not
    // present again for it.
    if (!s || (caption == s->caption && info == s->info)) return;
    s->caption = std::move(caption);
    s->info = std::move(info);
    s->changed = true;
}

void SetCaption(std::string caption) { SetCaption(std::move(caption), ScreenInfo{}); }

void SetReadout(const Readout& readout) {
    SessionState* s = BoundSession();
    if (!s) return;
    // Unlike a caption, a readout does not mark the session as changed: it goes out with the next
    // Present that a change of canvas, caption or colours brings about. The chosen cell is dropped
    // because its indices belong to the old readout.
    s->readout = readout;
    s->chosen.reset();
    s->drawnAnew = true;
}

void ChooseNextCell() { Choose(NextCell); }
void ChoosePreviousCell() { Choose(PreviousCell); }

void ShowColours(const Colours& colours) {
    if (SessionState* s = BoundSession()) TakeColours(*s, colours);
}

const Colours& ShownColours() {
    const SessionState* s = BoundSession();
    return s ? s->colours : Palette;
}

}  // namespace graph

// Any device found is reported as VGA in its high mode. Without one, the driver becomes a negative
// code, which InitGraph then refuses; the session's result is set only in that case.
void DetectGraph(std::int16_t& driver, std::int16_t& mode) {
    graph::SessionState* s = graph::BoundSession();
    if (s) graph::RunDetection(*s);
    if (s && s->device) {
        driver = VgaDriver;
        mode = VgaHiMode;
    } else {
        driver = grNotDetected;
        mode = 0;
        if (s) s->result = grNotDetected;
    }
}

void InitGraph(std::int16_t& driver, std::int16_t& mode, const std::string& driverPath) {
    (void)driverPath;  // nothing is loaded from files
    graph::SessionState* s = graph::BoundSession();
    // Leaves the error in two places, the driver argument and the result for GraphResult; without
    // a session only the driver carries it.
    auto fail = [&](std::int16_t code) {
        if (s) s->result = code;
        driver = code;
    };
    if (driver == Detect) DetectGraph(driver, mode);
    if (driver < 0) return fail(grNotDetected);
    if (driver != VgaDriver) return fail(grNotDetected);
    // Modes from 0 to VgaHiMode are accepted, but the mode is set to VgaHiMode on success, as the
    // frame has one size.
    if (mode < 0 || mode > VgaHiMode) return fail(grInvalidMode);
    if (!s) return fail(grNotDetected);
    // A caller that named the driver itself may not have run the detection yet; after Detect this
    // returns at once.
    graph::RunDetection(*s);
    if (!s->device) return fail(grNotDetected);
    // On a screen already open only the clearing below takes place, so a second wait hook is not
    // added.
    if (!s->open) {
        // The session stays closed on failure, so a later call tries to open the device again.
        if (!s->device->Open()) return fail(grError);
        graph::Opened(*s);
    }
    graph::Cleared(*s, *graph::Internals::bound.canvas);
    mode = VgaHiMode;
    s->result = grOk;
}

std::int16_t GraphResult() {
    graph::SessionState* s = graph::BoundSession();
    if (!s) return grNoInitGraph;
    // Reading the result resets it: after a failure the first call gives the code and the next
    // gives grOk.
    return std::exchange(s->result, grOk);
}

std::string GraphErrorMsg(std::int16_t code) {
    // Names of the files the messages about missing or broken files refer to.
    static const std::string DriverFile = "DISPLAY.DRV";
    static const std::string FontFile = "FONT.CHR";
    switch (code) {
        case 0: return "No error";
        case -1: return "graphics not installed";
        case -2: return "Graphics hardware not detected";
        case -3: return "Device driver file not found (" + DriverFile + ")";
        case -4: return "Invalid device driver file (" + DriverFile + ")";
        case -5: return "Not enough memory to load driver";
        case -6: return "Out of memory in scan fill";
        case -7: return "Out of memory in flood fill";
        case -8: return "Font file not found (" + FontFile + ")";
        case -9: return "Not enough memory to load font";
        case -10: return "Invalid graphics mode for selected driver";
        case -11: return "Graphics error";
        case -12: return "Graphics I/O error";
        case -13: return "Invalid font file (" + FontFile + ")";
        case -14: return "Invalid font number";
        case -18: return "Invalid version";
        // Codes without a message of their own, such as -15, come out as "Graphics error (-15)".
        default: return "Graphics error (" + std::to_string(code) + ")";
    }
}

// Leaves the result, the caption and the readout as they are; the next opening clears the last
// two.
void RestoreCrtMode() {
    if (graph::SessionState* s = graph::BoundSession()) graph::Close(*s);
}
