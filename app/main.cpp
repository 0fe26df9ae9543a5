// The program: its command line, the devices it shows its screens on, then the menu.
#include <vector>

#include "app/arguments.h"
#include "common/palettes.h"
#include "graph/screen.h"
#include "graph/session.h"
#if defined(__EMSCRIPTEN__)
#include "screens/page_screen.h"
#include "text/page_console.h"
#elif defined(FT_DEVICES)
#include <unistd.h>

#include <memory>
#include <string>

#include "screens/terminal_screen.h"
#include "screens/window.h"
#include "text/terminal_io.h"
#endif
#include "shell/menu.h"
#include "speaker/speaker.h"
#include "text/keyboard.h"
#if !defined(__EMSCRIPTEN__)
#include "text/standard_descriptors.h"
#endif

#if defined(FT_DEVICES) && !defined(__EMSCRIPTEN__)
namespace {

// The picture in the terminal. Where a display is named but no window could
// be made on it, the user hears why, in one line on standard error, before the
// picture takes the terminal over (the detection runs once, so once a run).
// Where the terminal cannot show a picture either, the graphics error says
// enough and the line is left out.
graph::Probe TerminalAfterNoWindow() {
    return [terminal = screens::TerminalProbe()](text::Keyboard& keyboard) -> std::unique_ptr<graph::Device> {
        auto device = terminal(keyboard);
        if (device) {
            if (const auto failure = screens::WindowFailure())
                (void)text::WriteAll(STDERR_FILENO, "fourier-tutor: no window on " + failure->display + " (" +
                                                        failure->reason + "); drawing in the terminal\n");
        }
        return device;
    };
}

}  // namespace
#endif

#if !defined(__EMSCRIPTEN__)
namespace {

// The screen devices to try: a window where there is a desktop, else the
// terminal itself; none in a build without them.
std::vector<graph::Probe> ScreenProbes() {
#ifdef FT_DEVICES
    return {screens::WindowProbe(), TerminalAfterNoWindow()};
#else
    return {};
#endif
}

}  // namespace
#endif

int main(int argc, char** argv) {
    // The one keyboard, made in text/: every device adds its keys to it.
    text::Keyboard& keyboard = text::TheKeyboard();
    // The run's screen session lives on this stack, where a device that ends
    // the process through exit() (a lost display) leaves it untouched.
#if defined(__EMSCRIPTEN__)
    // In a web page: its terminal and its canvas, and sound through the
    // browser's Web Audio.
    (void)argc;
    (void)argv;
    graph::Session screen(keyboard, {screens::PageScreenProbe()});
    text::UsePageConsole();
    speaker::UseSpeaker(speaker::NewSpeaker());
#else
    // Before anything opens a descriptor: none of the program's own may take
    // the place of a standard one that is closed.
    text::HoldStandardDescriptors();
    app::Choices choices;
    if (const auto status = app::HandleArguments(argc, argv, choices, keyboard)) return *status;
    graph::Session screen(keyboard, ScreenProbes());
    screen.ShowColours(palettes::All[static_cast<std::size_t>(choices.palette)].colours);
#ifdef FT_DEVICES
    // Sound through SDL's audio, where a sound device answers when first
    // wanted.
    speaker::UseSpeaker(speaker::NewSpeaker());
#endif
#endif
    MainMenu(keyboard, screen);
}
