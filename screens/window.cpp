// The graphics screen as a window on the desktop, and the keys typed into it.
#include "screens/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX, not in <csignal>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graph/screen.h"
#include "screens/window_keys.h"
#include "screens/window_view.h"
#include "text/keyboard.h"
#include "text/scan_codes.h"

namespace screens {
namespace {

using graph::Frame;
using graph::Height;
using graph::Palette;
using graph::Rgb;
using graph::Width;

// SDL is loaded when the window is first wanted, not linked: a session in the
// terminal never pays for the video libraries at start-up, and a machine
// without them still runs everything else.
#define FT_SDL_FUNCTIONS(X) \
    X(SDL_CreateRenderer) \
    X(SDL_CreateTexture) \
    X(SDL_CreateWindow) \
    X(SDL_DestroyRenderer) \
    X(SDL_DestroyWindow) \
    X(SDL_EventState) \
    X(SDL_GetCurrentVideoDriver) \
    X(SDL_GetDisplayBounds) \
    X(SDL_GetDisplayUsableBounds) \
    X(SDL_GetError) \
    X(SDL_GetRendererOutputSize) \
    X(SDL_GetWindowPosition) \
    X(SDL_GetWindowWMInfo) \
    X(SDL_HideWindow) \
    X(SDL_Init) \
    X(SDL_LockTexture) \
    X(SDL_PollEvent) \
    X(SDL_QuitSubSystem) \
    X(SDL_RaiseWindow) \
    X(SDL_RenderClear) \
    X(SDL_RenderCopy) \
    X(SDL_RenderDrawRect) \
    X(SDL_RenderPresent) \
    X(SDL_SetHint) \
    X(SDL_SetRenderDrawColor) \
    X(SDL_SetTextureScaleMode) \
    X(SDL_SetWindowFullscreen) \
    X(SDL_SetWindowMinimumSize) \
    X(SDL_SetWindowPosition) \
    X(SDL_SetWindowSize) \
    X(SDL_SetWindowTitle) \
    X(SDL_GetWindowSize) \
    X(SDL_ShowWindow) \
    X(SDL_StartTextInput) \
    X(SDL_UnlockTexture) \
    X(SDL_WaitEventTimeout)

struct SdlApi {
#define FT_SDL_POINTER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses): a name
    FT_SDL_FUNCTIONS(FT_SDL_POINTER)
#undef FT_SDL_POINTER
};

constexpr const char* SdlLibrary = "libSDL2-2.0.so.0";

// Why the library could not be loaded, when it could not.
std::string& SdlLoadFailure() {
    static auto* failure = new std::string;
    return *failure;
}

// The library's functions, or nullptr where it cannot be loaded.
const SdlApi* LoadSdl() {
    static SdlApi api;
    static const bool loaded = [] {
        void* library = ::dlopen(SdlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            SdlLoadFailure() = std::string("cannot load ") + SdlLibrary;
            return false;
        }
        bool all = true;
#define FT_SDL_RESOLVE(name) \
    api.name = reinterpret_cast<decltype(api.name)>(::dlsym(library, #name)); \
    all = all && api.name != nullptr;
        FT_SDL_FUNCTIONS(FT_SDL_RESOLVE)
#undef FT_SDL_RESOLVE
        if (!all) SdlLoadFailure() = std::string(SdlLibrary) + " is too old";
        return all;
    }();
    return loaded ? &api : nullptr;
}

const SdlApi& Sdl() { return *LoadSdl(); }

constexpr const char* Title = "fourier-tutor";

// The window and its renderer exist once per process: made, hidden, when the
// first probe finds a display, shown and hidden again with the screen, never
// destroyed (one that another program destroys is forgotten). Nothing here
// has a destructor that talks to the display, since the process may be ending
// because the display has gone.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Frame shown{};                     // the frame on view, shown again after exposure or resizing
    graph::Colours colours = Palette;  // what its indices are shown in
    bool open = false;
    unsigned long xid = 0;  // the X window, where the window is on X
    // Destroyed by another program: from then on it is only forgotten (any
    // request naming it would fail), and a new one is made when wanted.
    bool gone = false;
    bool goneTold = false;      // the keyboard has had the Escape for it
    std::string title = Title;  // as the window has it
    int minimumWidth = Width, minimumHeight = Height;
    // Opened for a picture beside the text: shown only at the first Present.
    bool beside = false;
    bool mapped = false;  // shown since it was opened
    // What decides the title, and the outline of the keyboard's cell.
    window_view::Title view;
    // The pointer's place in the window (its points), while it is over it.
    std::optional<window_view::Point> pointer;
    // Covering the desktop (F11, Alt-Enter), and where the window was before.
    bool fullScreen = false;
    bool coveredByHand = false;  // where no window manager does it
    SDL_Rect windowed{};
    // The keys the X server had down when the window got the keyboard; the
    // SDL events made of a press of one of them (its key down and its text)
    // are passed over.
    window_keys::HeldKeys held;
    bool focusCame = false;  // the last X event: the keyboard came to the window
    bool skipKeyDown = false, skipText = false;
};

Window& W() {
    static Window* window = new Window;
    return *window;
}

// X errors that name the window once another program has destroyed it are
// expected: they mark the window gone (the same as its close request) instead
// of reaching the display library's handler, which prints the error and ends
// the process. Errors about anything else go to the handler as before.
using XErrorHandler = int (*)(Display*, XErrorEvent*);
XErrorHandler previousXErrorHandler = nullptr;
// Windows destroyed earlier: late errors about them are expected too.
std::vector<unsigned long>& GoneWindows() {
    static auto* gone = new std::vector<unsigned long>;
    return *gone;
}

int OnXError(Display* display, XErrorEvent* error) {
    Window& w = W();
    if (w.xid != 0 && error->resourceid == w.xid) {
        w.gone = true;
        return 0;
    }
    for (unsigned long id : GoneWindows())
        if (error->resourceid == id) return 0;
    return previousXErrorHandler ? previousXErrorHandler(display, error) : 0;
}

// Installs the handler in the X library that SDL has loaded (it is not linked).
void CatchWindowErrors() {
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(x11, "XSetErrorHandler")))
        previousXErrorHandler = set(OnXError);
}

// The display named in the environment (X11 first, as SDL tries them), or
// empty where none is.
std::string NamedDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "";
}

// Why no window could be made on the named display, after a probe that made
// none; empty when it made one (or no display is named).
std::string& Failure() {
    static auto* failure = new std::string;
    return *failure;
}

// SDL's own account of the last failure, where it has one worth reading.
std::string SdlError(const std::string& prefix) {
    const char* error = Sdl().SDL_GetError();
    if (!error || !*error) return prefix;
    // What SDL says after its start has failed and been undone, whatever the
    // cause: it adds nothing.
    if (std::strcmp(error, "Video subsystem has not been initialized") == 0) return prefix;
    return prefix + ": " + error;
}

// Why SDL's video subsystem did not start, where a display is named.
std::string& VideoFailure() {
    static auto* failure = new std::string;
    return *failure;
}

// When the display goes away, a write to its connection must fail and reach
// the display library's error path (which ends the process through exit(),
// running the clean-ups) instead of killing the process with SIGPIPE. Other
// writers (the console) then see EPIPE as a failure.
void LetBrokenPipesFail() {
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGPIPE, SIG_IGN);
}

// The SDL video drivers of the displays the environment names, nullptr where
// it names none: without a display to talk to there is nothing to start (and
// SDL would fall back to an invisible off-screen driver). Only the drivers of
// the displays named: where the one named cannot be reached, SDL would
// otherwise go on to the next driver in its list (Wayland's, which complains
// on standard error; then an invisible off-screen one) and the failure would
// go unseen. SDL_VIDEODRIVER in the environment still decides over this.
const char* NamedDrivers() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool haveX11 = x11 && *x11, haveWayland = wayland && *wayland;
    if (!haveX11 && !haveWayland) return nullptr;
    return haveX11 && haveWayland ? "x11,wayland" : haveX11 ? "x11" : "wayland";
}

// Whether the video driver SDL has started shows windows; where it does not,
// the subsystem is stopped again and VideoFailure says why.
bool DriverShowsWindows() {
    const char* driver = Sdl().SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        CatchWindowErrors();
        // The window's own X events, for its destruction by another program.
        Sdl().SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        return true;
    }
    if (driver && std::strcmp(driver, "wayland") == 0) return true;
    VideoFailure() = std::string("SDL's video driver is ") + (driver ? driver : "none") + ", which shows nothing there";
    Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

// SDL's video subsystem, started at the first probe and kept for the whole run.
bool VideoAvailable() {
    static const bool available = [] {
        LetBrokenPipesFail();
        const char* drivers = NamedDrivers();
        if (!drivers) return false;
        if (!LoadSdl()) {
            VideoFailure() = SdlLoadFailure();
            return false;
        }
        Sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
        Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        Sdl().SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        Sdl().SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (Sdl().SDL_Init(SDL_INIT_VIDEO) != 0) {
            VideoFailure() = SdlError("cannot open the display");
            return false;
        }
        return DriverShowsWindows();
    }();
    return available;
}

// 2 where a window of twice the size fits the desktop's usable area, else 1.
int InitialScale() {
    SDL_Rect usable;
    const int display = 0;
    if (Sdl().SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w >= 2 * Width && usable.h >= 2 * Height)
        return 2;
    return 1;
}

// Whether the desktop's usable area holds the frame at one pixel per pixel
// (taken as so where SDL cannot tell): the window's least size then, so that
// the legend's digits stay legible; a quarter of that on a smaller desktop.
bool DesktopHoldsFrame() {
    SDL_Rect usable;
    return Sdl().SDL_GetDisplayUsableBounds(0, &usable) != 0 || (usable.w >= Width && usable.h >= Height);
}

bool Make(Window& w) {
    const int scale = InitialScale();
    w.window = Sdl().SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width * scale,
                                      Height * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!w.window) return false;
    w.renderer = Sdl().SDL_CreateRenderer(w.window, -1, 0);
    if (!w.renderer) w.renderer = Sdl().SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (w.renderer)
        w.texture =
            Sdl().SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, Width, Height);
    if (!w.texture) {
        if (w.renderer) Sdl().SDL_DestroyRenderer(w.renderer);
        Sdl().SDL_DestroyWindow(w.window);
        w = Window{};
        return false;
    }
    Sdl().SDL_SetTextureScaleMode(w.texture, SDL_ScaleModeNearest);
    if (!DesktopHoldsFrame()) {
        w.minimumWidth = Width / 4;
        w.minimumHeight = Height / 4;
    }
    Sdl().SDL_SetWindowMinimumSize(w.window, w.minimumWidth, w.minimumHeight);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (Sdl().SDL_GetWindowWMInfo(w.window, &info) && info.subsystem == SDL_SYSWM_X11) w.xid = info.info.x11.window;
    return true;
}

// Whether an X event tells that the window has been destroyed.
bool Destroyed(const SDL_Event& e, const Window& w) {
    if (w.xid == 0 || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    return x.type == DestroyNotify && x.xdestroywindow.window == w.xid;
}

// What an X event tells of the keys: the keyboard come to the window (the
// KeymapNotify right after the FocusIn has the keys down at that moment), a
// press or a release that the server made. Whether the SDL key events that
// follow it, made of it, are passed over.
void NoteKeys(const SDL_Event& e, Window& w) {
    w.skipKeyDown = w.skipText = false;
    const bool focusCame = std::exchange(w.focusCame, false);
    if (!e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    switch (x.type) {
        case FocusIn:  // not the end of a grab: the keyboard was the window's all along then
            w.focusCame =
                w.xid != 0 && x.xfocus.window == w.xid && x.xfocus.mode != NotifyGrab && x.xfocus.mode != NotifyUngrab;
            break;
        case KeymapNotify:
            if (focusCame) {
                window_keys::KeyVector down{};
                std::memcpy(down.data(), x.xkeymap.key_vector, down.size());
                w.held.Focused(down);
            }
            break;
        // Keys sent by other clients are keys as they come.
        case KeyPress:
            if (!x.xkey.send_event && !w.held.Press(x.xkey.keycode, x.xkey.time)) w.skipKeyDown = w.skipText = true;
            break;
        case KeyRelease:
            if (!x.xkey.send_event) w.held.Release(x.xkey.keycode, x.xkey.time);
            break;
        default: break;
    }
}

SDL_Rect Placement(int w, int h) {
    const window_view::Rect r = window_view::Placement(w, h);
    return {r.x, r.y, r.w, r.h};
}

// The keyboard's cell outlined over the frame placed at `target`.
void DrawChosenCell(const Window& w, const SDL_Rect& target) {
    const auto& cell = w.view.ChosenCell();
    if (!cell) return;
    const auto outline =
        window_view::CellOutline({target.x, target.y, target.w, target.h}, graph::CellRect(w.view.Readout(), *cell));
    for (int k = 0; k < outline.count; ++k) {
        const auto& ring = outline.rings[static_cast<std::size_t>(k)];
        const Rgb c = w.colours[ring.colour];
        Sdl().SDL_SetRenderDrawColor(w.renderer, c.r, c.g, c.b, 255);
        const SDL_Rect rect{ring.rect.x, ring.rect.y, ring.rect.w, ring.rect.h};
        Sdl().SDL_RenderDrawRect(w.renderer, &rect);
    }
}

// The title as the caption, the pointer and the keyboard's cell have it now;
// the window's is changed only when it differs.
void ApplyTitle(Window& w) {
    std::string title = w.view.Text();
    if (title == w.title) return;
    w.title = std::move(title);
    Sdl().SDL_SetWindowTitle(w.window, w.title.c_str());
}

// The frame pixel under the pointer, through the placement the frame is
// drawn with (the renderer's output may have more pixels than the window
// points), or none where the pointer is off the picture or the window.
std::optional<window_view::Point> PixelUnderPointer(const Window& w) {
    if (!w.pointer) return std::nullopt;
    int ww = 0, wh = 0, ow = 0, oh = 0;
    Sdl().SDL_GetWindowSize(w.window, &ww, &wh);
    Sdl().SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
    return window_view::FramePixelAt(*w.pointer, ww, wh, ow, oh);
}

void Show(Window& w) {
    void* pixels;
    int pitch;
    if (Sdl().SDL_LockTexture(w.texture, nullptr, &pixels, &pitch) == 0) {
        std::array<Uint32, 16> argb{};
        for (std::size_t i = 0; i < argb.size(); ++i) {
            const Rgb c = w.colours[i];
            argb[i] = 0xff000000u | Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b;
        }
        for (int y = 0; y < Height; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
            const std::uint8_t* src = w.shown.data() + static_cast<std::ptrdiff_t>(y) * Width;
            for (int x = 0; x < Width; ++x) row[x] = argb[src[x] & 15];
        }
        Sdl().SDL_UnlockTexture(w.texture);
    }
    int ow = 0, oh = 0;
    Sdl().SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
    const SDL_Rect target = Placement(ow, oh);
    Sdl().SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    Sdl().SDL_RenderClear(w.renderer);
    Sdl().SDL_RenderCopy(w.renderer, w.texture, nullptr, &target);
    DrawChosenCell(w, target);
    Sdl().SDL_RenderPresent(w.renderer);
}

// The PC scan code of an extended key, or 0 for a key that is none.
int ScanCodeOf(const SDL_Keysym& key) {
    using text::ExtendedKey;
    const bool numLock = (key.mod & KMOD_NUM) != 0;
    switch (key.sym) {
        case SDLK_UP: return text::ScanCode(ExtendedKey::Up);
        case SDLK_DOWN: return text::ScanCode(ExtendedKey::Down);
        case SDLK_LEFT: return text::ScanCode(ExtendedKey::Left);
        case SDLK_RIGHT: return text::ScanCode(ExtendedKey::Right);
        case SDLK_HOME: return text::ScanCode(ExtendedKey::Home);
        case SDLK_END: return text::ScanCode(ExtendedKey::End);
        case SDLK_PAGEUP: return text::ScanCode(ExtendedKey::PageUp);
        case SDLK_PAGEDOWN: return text::ScanCode(ExtendedKey::PageDown);
        case SDLK_INSERT: return text::ScanCode(ExtendedKey::Insert);
        case SDLK_DELETE: return text::ScanCode(ExtendedKey::Delete);
        case SDLK_F1:
        case SDLK_F2:
        case SDLK_F3:
        case SDLK_F4:
        case SDLK_F5:
        case SDLK_F6:
        case SDLK_F7:
        case SDLK_F8:
        case SDLK_F9:
        case SDLK_F10:
        case SDLK_F11:
        case SDLK_F12: return text::ScanCode(text::FunctionKey(1 + static_cast<int>(key.sym - SDLK_F1)));
        default: break;
    }
    if (numLock) return 0;  // the keypad types digits, which arrive as text
    switch (key.sym) {
        case SDLK_KP_8: return text::ScanCode(ExtendedKey::Up);
        case SDLK_KP_2: return text::ScanCode(ExtendedKey::Down);
        case SDLK_KP_4: return text::ScanCode(ExtendedKey::Left);
        case SDLK_KP_6: return text::ScanCode(ExtendedKey::Right);
        case SDLK_KP_7: return text::ScanCode(ExtendedKey::Home);
        case SDLK_KP_1: return text::ScanCode(ExtendedKey::End);
        case SDLK_KP_9: return text::ScanCode(ExtendedKey::PageUp);
        case SDLK_KP_3: return text::ScanCode(ExtendedKey::PageDown);
        case SDLK_KP_0: return text::ScanCode(ExtendedKey::Insert);
        case SDLK_KP_PERIOD: return text::ScanCode(ExtendedKey::Delete);
        default: return 0;
    }
}

// F11 and Alt-Enter take the window to the whole desktop and back: the
// picture at the largest whole scale there, on black (the window's own keys,
// never the program's).
bool FullScreenKey(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return true;
    const bool alt = (key.mod & KMOD_ALT) != 0, ctrl = (key.mod & KMOD_CTRL) != 0;
    return alt && !ctrl && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER);
}

// Whether a window manager runs on the window's X display: SDL's full screen
// is a request to it, which nothing answers where none runs (the window would
// stay as it is, while SDL takes it to have the desktop's size). Off X, the
// desktop's compositor answers.
bool WindowManagerRuns(const Window& w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (w.xid == 0 || !Sdl().SDL_GetWindowWMInfo(w.window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return true;
    auto intern = reinterpret_cast<decltype(&::XInternAtom)>(::dlsym(x11, "XInternAtom"));
    auto property = reinterpret_cast<decltype(&::XGetWindowProperty)>(::dlsym(x11, "XGetWindowProperty"));
    auto release = reinterpret_cast<decltype(&::XFree)>(::dlsym(x11, "XFree"));
    if (!intern || !property || !release) return true;
    Display* display = info.info.x11.display;
    const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = property(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                &format, &items, &after, &data) == Success &&
                       items > 0;
    if (data) release(data);
    return found;
}

// Where the pointer is on the window (its points), asked of the X server:
// none off the window, or where the window is not on X.
std::optional<window_view::Point> PointerOnWindow(const Window& w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (w.xid == 0 || !Sdl().SDL_GetWindowWMInfo(w.window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return std::nullopt;
    auto query = reinterpret_cast<decltype(&::XQueryPointer)>(::dlsym(x11, "XQueryPointer"));
    if (!query) return std::nullopt;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (!query(info.info.x11.display, w.xid, &root, &child, &rootX, &rootY, &x, &y, &buttons)) return std::nullopt;
    int width = 0, height = 0;
    Sdl().SDL_GetWindowSize(w.window, &width, &height);
    if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    return window_view::Point{x, y};
}

void EnterFullScreen(Window& w) {
    Sdl().SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
    Sdl().SDL_GetWindowSize(w.window, &w.windowed.w, &w.windowed.h);
    if (!WindowManagerRuns(w)) {
        // Nothing between the window and the screen: it takes the screen's
        // place and size itself (it has no frame to lose).
        SDL_Rect screen;
        if (Sdl().SDL_GetDisplayBounds(0, &screen) != 0) return;
        Sdl().SDL_SetWindowPosition(w.window, screen.x, screen.y);
        Sdl().SDL_SetWindowSize(w.window, screen.w, screen.h);
        Sdl().SDL_RaiseWindow(w.window);
        w.fullScreen = w.coveredByHand = true;
        return;
    }
    if (Sdl().SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) w.fullScreen = true;
}

// Back to the window's size and place before it covered the desktop.
void LeaveFullScreen(Window& w) {
    if (!w.fullScreen) return;
    w.fullScreen = false;
    if (!w.coveredByHand) Sdl().SDL_SetWindowFullscreen(w.window, 0);
    w.coveredByHand = false;
    int width = 0, height = 0;
    Sdl().SDL_GetWindowSize(w.window, &width, &height);
    if (width != w.windowed.w || height != w.windowed.h) Sdl().SDL_SetWindowSize(w.window, w.windowed.w, w.windowed.h);
    Sdl().SDL_SetWindowPosition(w.window, w.windowed.x, w.windowed.y);
}

void TakeKeyDown(const SDL_KeyboardEvent& e, text::Keyboard& keyboard) {
    const SDL_Keysym& key = e.keysym;
    if (FullScreenKey(key)) {
        // Held down, the key repeats: one change for one press.
        Window& w = W();
        if (!e.repeat && w.open && !w.gone) {
            if (w.fullScreen) LeaveFullScreen(w);
            else EnterFullScreen(w);
        }
        return;
    }
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    if (ctrl && (key.sym == SDLK_c || key.scancode == SDL_SCANCODE_PAUSE)) {
        keyboard.RequestBreak();
        return;
    }
    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: keyboard.Push(13, true); return;
        case SDLK_BACKSPACE: keyboard.Push(8, true); return;
        case SDLK_TAB:
            if (key.mod & KMOD_SHIFT) keyboard.PushExtended(text::ScanCode(text::ExtendedKey::ShiftTab), true);
            else keyboard.Push(9, true);
            return;
        case SDLK_ESCAPE: keyboard.Push(text::Keyboard::Escape, true); return;
        default: break;
    }
    if (const int scan = ScanCodeOf(key)) keyboard.PushExtended(static_cast<std::uint8_t>(scan), true);
}

// Printable characters come as text; only ASCII is kept.
void TakeText(const char* text, text::Keyboard& keyboard) {
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7f) keyboard.Push(c, true);
    }
}

// Where nothing holds the window to its minimum size (no window manager), it
// goes back to it.
void KeepMinimumSize(Window& w) {
    int width = 0, height = 0;
    Sdl().SDL_GetWindowSize(w.window, &width, &height);
    if (width < w.minimumWidth || height < w.minimumHeight)
        Sdl().SDL_SetWindowSize(w.window, std::max(width, w.minimumWidth), std::max(height, w.minimumHeight));
}

class WindowDevice final : public graph::Device, public text::KeySource {
public:
    // `keyboard`: the one the window's keys go to while it is shown.
    explicit WindowDevice(text::Keyboard& keyboard) : keyboard_(keyboard) {}
    ~WindowDevice() override { Close(); }
    WindowDevice(const WindowDevice&) = delete;
    WindowDevice& operator=(const WindowDevice&) = delete;

    bool Open() override {
        if (W().open) return true;
        if (!Ready()) return false;
        Window& w = W();
        Sdl().SDL_ShowWindow(w.window);
        Sdl().SDL_RaiseWindow(w.window);
        w.mapped = true;
        Opened();
        return true;
    }

    // A window of its own beside the terminal the text is read in: none where
    // the text goes elsewhere (a pipe, a file) or the keys come from elsewhere.
    // It is shown at the first Present, so that a demonstration that ends
    // before it waits for a key shows none; it leaves the keyboard's focus
    // with the terminal.
    bool OpenBesideText() override {
        if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return false;
        if (W().open) return false;
        if (!Ready()) return false;
        W().beside = true;
        W().mapped = false;
        Opened();
        return true;
    }

    void Present(const Frame& frame, std::span<const graph::Text>, std::span<const graph::Line>) override {
        Window& w = W();
        if (!w.open || w.gone) return;
        w.shown = frame;
        ApplyTitle(w);
        if (!w.mapped) {
            Sdl().SDL_ShowWindow(w.window);
            w.mapped = true;
        }
        Show(w);
    }

    // The caption is the window's title (from the next Present on), where the
    // pointer reads nothing out.
    void Caption(const std::string& caption) override { W().view.Caption(caption); }

    void TakeColours(const graph::Colours& colours) override { W().colours = colours; }

    // The title is the new screen's caption until the pointer moves from
    // where it rests now (where it came, when the window has not heard yet).
    void NewScreen() override {
        Window& w = W();
        w.view.NewScreen();
        if (!w.pointer && w.window && !w.gone) w.pointer = PointerOnWindow(w);
    }

    void TakeReadout(const graph::Readout& readout) override {
        Window& w = W();
        w.view.TakeReadout(readout);
        if (w.window && !w.gone) w.view.PictureMoved(PixelUnderPointer(w));  // the new screen's, where it rests
    }

    void ShowChosenCell(std::optional<graph::ReadoutCell> cell) override {
        Window& w = W();
        w.view.Chosen(cell);
        if (!w.open || w.gone || !w.mapped) return;
        ApplyTitle(w);
        Show(w);
    }

    void Close() override {
        Window& w = W();
        if (!w.open) return;
        w.open = false;   // nothing more is drawn
        Move(keyboard_);  // keys typed before the window goes stay typed ahead
        source_.Remove();
        w.pointer.reset();  // where it is when the window is shown again, the window hears then
        w.view.Pointer(std::nullopt);
        w.view.Chosen(std::nullopt);
        // Back at the menu the terminal is on view: the window comes back as
        // a window next time.
        if (!w.gone) LeaveFullScreen(w);
        if (!w.gone && w.mapped) Sdl().SDL_HideWindow(w.window);
        w.beside = false;
        w.mapped = false;
    }

    void WaitReady(int timeoutMs) override { Sdl().SDL_WaitEventTimeout(nullptr, timeoutMs); }

    Pump Move(text::Keyboard& keyboard) override {
        Window& w = W();
        bool exposed = false;
        bool moved = false;    // the pointer
        bool resized = false;  // the picture under the pointer
        SDL_Event e;
        while (Sdl().SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_KEYDOWN:
                    if (!std::exchange(w.skipKeyDown, false)) TakeKeyDown(e.key, keyboard);
                    break;
                case SDL_TEXTINPUT:
                    if (!std::exchange(w.skipText, false)) TakeText(e.text.text, keyboard);
                    break;
                case SDL_MOUSEMOTION: {
                    // A report of the pointer where it is known to be (as SDL
                    // gives one when the window appears under it) is no move.
                    const window_view::Point at{e.motion.x, e.motion.y};
                    if (w.pointer == at) break;
                    w.pointer = at;
                    moved = true;
                    break;
                }
                // The close request comes as a window event too (below); this
                // one follows it when the last window closes.
                case SDL_QUIT: break;
                case SDL_SYSWMEVENT:
                    if (Destroyed(e, w)) w.gone = true;
                    NoteKeys(e, w);
                    break;
                case SDL_WINDOWEVENT: TakeWindowEvent(e.window, w, keyboard, exposed, moved, resized); break;
                default: break;
            }
        }
        // Destroyed by another program: as if its close request had come.
        if (w.gone) {
            if (!w.goneTold) keyboard.Push(text::Keyboard::Escape, true);
            w.goneTold = true;
            return Pump::Ok;
        }
        if (!w.open) return Pump::Ok;
        // Once for a burst of moves.
        if (moved) w.view.Pointer(PixelUnderPointer(w));
        else if (resized) w.view.PictureMoved(PixelUnderPointer(w));
        if (moved || resized) ApplyTitle(w);
        if (exposed) Show(w);  // once for a burst of exposures
        return Pump::Ok;
    }

private:
    // The window made (again, where another program destroyed it), hidden,
    // cleared of the previous screen.
    static bool Ready() {
        Window& w = W();
        if (w.window) {
            // Destroyed while hidden? Events of a hidden window are no keys.
            SDL_Event e;
            while (Sdl().SDL_PollEvent(&e))
                if (e.type == SDL_SYSWMEVENT && Destroyed(e, w)) w.gone = true;
        }
        if (w.gone) {
            GoneWindows().push_back(w.xid);
            w = Window{};  // the destroyed one is left alone for good
        }
        if (!w.window && !Make(w)) return false;
        // No key is held for it until it has the keyboard.
        w.held.Forget();
        w.focusCame = false;
        // No trace of the previous screen when it reappears: the exposure
        // that follows the showing draws black until the first frame comes.
        w.shown.fill(0);
        return true;
    }

    void Opened() {
        Sdl().SDL_StartTextInput();
        W().open = true;
        source_ = keyboard_.AddSource(this);
    }

    static void TakeWindowEvent(const SDL_WindowEvent& e, Window& w, text::Keyboard& keyboard, bool& exposed,
                                bool& moved, bool& resized) {
        switch (e.event) {
            // Closing the window is the way back to the menu, as Escape.
            case SDL_WINDOWEVENT_CLOSE: keyboard.Push(text::Keyboard::Escape, true); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                KeepMinimumSize(w);
                exposed = true;
                resized = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED: exposed = true; break;
            // The pointer gone from the window: the caption back.
            case SDL_WINDOWEVENT_LEAVE:
                w.pointer.reset();
                moved = true;
                break;
            default: break;
        }
    }

    text::Keyboard& keyboard_;
    text::Registration source_;  // the window's keys, while it is shown
};

}  // namespace

graph::Probe WindowProbe() {
    return [](text::Keyboard& keyboard) -> std::unique_ptr<graph::Device> {
        Failure().clear();
        if (!VideoAvailable()) {
            if (!NamedDisplay().empty())
                Failure() = VideoFailure().empty() ? "cannot open the display" : VideoFailure();
            return nullptr;
        }
        // The window is made now (hidden until the screen opens), so that a
        // display that takes no window leaves the screen to the next device.
        Window& w = W();
        if (!w.window && !Make(w)) {
            Failure() = SdlError("cannot make a window");
            return nullptr;
        }
        return std::make_unique<WindowDevice>(keyboard);
    };
}

std::optional<NoWindow> WindowFailure() {
    if (Failure().empty()) return std::nullopt;
    return NoWindow{NamedDisplay(), Failure()};
}

}  // namespace screens
