#include "tests/fuzz/program_input.h"

#include <cstdint>
#include <memory>

#include "text/console.h"
#include "text/keyboard.h"
#include "text/process.h"
#include "graph/screen.h"
#include "screens/terminal_detect.h"
#include "text/key_decoder.h"
#include "shell/menu.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"

namespace fuzz {
namespace {

// The input as a device delivers it: a piece at a time (up to and with the
// next line end), each when the program waits with nothing left to read, as a
// person types a line and then waits. Nothing here sleeps.
class InputBytes final : public text::KeySource {
public:
    InputBytes(std::string_view bytes, Device device) : rest_(bytes), device_(device) {}

    bool Primary() const override { return true; }
    void WaitReady(int) override {
        if (ready_.empty()) ready_ = NextPiece();
    }
    Pump Move(text::Keyboard& kb) override {
        if (!ready_.empty()) {
            Feed(ready_, kb);
            ready_ = {};
        }
        return rest_.empty() ? Pump::End : Pump::Ok;
    }

    // The terminal's answer to the graphics query: the next piece, read
    // through the same decoder as the keys.
    screens::Answer Detect(text::Keyboard& kb) {
        screens::ReplyReader reader(terminal_);
        const std::string_view piece = NextPiece();
        reader.Feed(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(), kb);
        return reader.Result();
    }

private:
    std::string_view NextPiece() {
        std::size_t end = 0;
        while (end < rest_.size() && rest_[end] != '\r' && rest_[end] != '\n') ++end;
        if (end < rest_.size()) ++end;
        const std::string_view piece = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return piece;
    }

    void Feed(std::string_view piece, text::Keyboard& kb) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
        if (device_ == Device::Pipe) {
            stream_.Feed(bytes, piece.size(), kb);
        } else {
            terminal_.Feed(bytes, piece.size(), kb);
            terminal_.Flush(kb);  // the pause before the next piece: a lone Escape is a key
        }
    }

    std::string_view rest_, ready_;
    Device device_;
    text::StreamKeyDecoder stream_;
    text::TerminalKeyDecoder terminal_;
};

void ResetProgram() {
    text::Reset();
    text::TheKeyboard().Reset();
    text::SetExitHook(nullptr);
}

}  // namespace

Outcome RunProgram(std::string_view input, Device device) {
    // The program runs in a directory of the process's own: typed input may
    // hold S on a screen, which saves it as a file in the working directory.
    static const support::Scratch scratch;
    const support::StartedIn there(scratch.Path());
    ResetProgram();
    auto transcript = std::make_shared<support::Transcript>();
    InputBytes keys(input, device);
    text::UseDevices(std::make_unique<support::MemoryOutput>(transcript), &keys);
    auto log = std::make_shared<support::MemoryScreenLog>();
    log->keepFrames = false;
    graph::Session screen(text::TheKeyboard(),
                          {[&keys, log, device](text::Keyboard& keyboard) -> std::unique_ptr<graph::Device> {
                              ++log->probes;
                              // A terminal is asked what it can show; a pipe comes with a window.
                              if (device == Device::Terminal) (void)keys.Detect(keyboard);
                              return std::make_unique<support::MemoryScreen>(log);
                          }});
    text::SetExitHook([](int status) { throw support::ProgramEnded{status}; });
    Outcome outcome;
    try {
        MainMenu(text::TheKeyboard(), screen);
    } catch (const support::ProgramEnded& e) {
        outcome.status = e.status;
    }
    outcome.output = std::move(transcript->text);
    ResetProgram();
    return outcome;
}

std::string Fault(const Outcome& o) {
    switch (o.status) {
        case 0:
        case 1:
        case 100:
        case 101:
        case 106:
        case 255: break;
        default: return "ended with status " + std::to_string(o.status);
    }
    for (std::size_t k = 0; k < o.output.size(); ++k) {
        const auto c = static_cast<unsigned char>(o.output[k]);
        if (c < 32 && c != '\n' && c != '\a' && c != '\b')
            return "wrote control character " + std::to_string(c) + " at " + std::to_string(k);
    }
    return "";
}

}  // namespace fuzz
