#include "text/page_console.h"

#include <emscripten.h>

#include <memory>
#include <string>
#include <string_view>

#include "text/console.h"
#include "text/control_sequences.h"
#include "text/key_decoder.h"
#include "text/process.h"
#include "text/terminal_output.h"

// The page's side (web/library.js).
extern "C" {
void ft_page_write(const char* bytes, int size);
int ft_page_take_keys(unsigned char* buffer, int capacity);
// Returns when a key has come, or after timeoutMs (never, when it is
// negative); the program is suspended meanwhile and the page goes on.
void ft_page_wait_key(int timeoutMs);
void ft_page_ended(int status);
}

namespace text {
namespace {

// What a terminal's line discipline does to output: each line feed goes out
// as carriage return and line feed, so the page shows what a terminal shows.
bool WriteToPage(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 32);
    for (const char c : bytes) {
        if (c == '\n') out += '\r';
        out += c;
    }
    ft_page_write(out.data(), static_cast<int>(out.size()));
    return true;
}

// Keys as the page's terminal sends them: the bytes of one key arrive
// together, so whatever is left pending at the end is decided at once (an
// Escape left alone is the Escape key, a sequence left unfinished dropped).
class PageKeys final : public KeySource {
public:
    bool Primary() const override { return true; }
    void WaitReady(int timeoutMs) override { ft_page_wait_key(timeoutMs); }
    // The keys are all the page gives the program, and no signal reaches it
    // there: the wait needs no timer, the page wakes it.
    bool WaitSeesAllInput() const override { return true; }
    Pump Move(Keyboard& kb) override {
        unsigned char buffer[4096];
        for (int n; (n = ft_page_take_keys(buffer, sizeof buffer)) > 0;)
            decoder_.Feed(buffer, static_cast<std::size_t>(n), kb);
        decoder_.Settle(kb);
        return Pump::Ok;
    }

private:
    TerminalKeyDecoder decoder_;
};

}  // namespace

void UsePageConsole() {
    static PageKeys keys;
    UseDevices(std::make_unique<TerminalOutput>(true, WriteToPage), &keys);
    // As on a terminal: the colours go back to the terminal's own at the end.
    static Registration* const restore = new Registration(
        AddCleanup([](bool) { WriteToPage(std::string(ResetAttributes) + std::string(GiveTitleBack)); }));
    (void)restore;
    // The page is told the status, then the program's stack is left at once.
    SetExitHook([](int status) {
        ft_page_ended(status);
        emscripten_force_exit(status);
    });
    WriteText(TakeTitle);
    SetTextMode(2);
}

}  // namespace text
