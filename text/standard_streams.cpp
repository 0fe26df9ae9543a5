// The console on the process's standard streams: a terminal in raw mode, with
// the program's own echo and editing and explicit PC colours, or plain pipes
// and files, which get text, line ends and the bell only.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "text/console.h"
#include "text/control_sequences.h"
#include "text/job_control.h"
#include "text/key_decoder.h"
#include "text/process.h"
#include "text/signals.h"
#include "text/standard_descriptors.h"
#include "text/terminal_io.h"
#include "text/terminal_output.h"

namespace text {
namespace {

// Text, line ends and the bell; nothing else reaches a pipe or a file.
class PlainOutput final : public Output {
public:
    bool Write(std::string_view text) override { return text::WriteAll(STDOUT_FILENO, text); }
    bool ClearScreen() override { return true; }
    bool SetBackground(int) override { return true; }
    bool ResetColours() override { return true; }
};

// Bytes from a pipe or a file, as they come. Nothing read here counts as a key
// waiting ahead, so scripted input is never thrown away. Read only when the
// keyboard has run dry: no key here can be a break, so reading further ahead
// than the program has come would only fill the buffer.
class StreamInput final : public text::KeySource {
public:
    int Fd() const override { return STDIN_FILENO; }
    bool Primary() const override { return true; }
    Pump Move(text::Keyboard& kb) override {
        if (ended_) return Pump::End;
        if (text::StandardDescriptorMissing(STDIN_FILENO)) return Pump::Failed;
        if (!kb.Empty()) return Pump::Ok;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return Pump::Ok;
        const ssize_t n = ::read(STDIN_FILENO, buf_, sizeof buf_);
        if (n < 0) return (errno == EINTR || errno == EAGAIN) ? Pump::Ok : Pump::Failed;
        if (n == 0) {
            ended_ = true;
            return Pump::End;
        }
        decoder_.Feed(buf_, static_cast<std::size_t>(n), kb);
        return Pump::Ok;
    }

private:
    text::StreamKeyDecoder decoder_;
    bool ended_ = false;
    unsigned char buf_[65536];
};

// Keys from a terminal in raw mode; escape sequences become extended keys, and
// the terminal's replies are taken out (the decoder is shared with the
// graphics detection).
class TerminalInput final : public text::KeySource {
    using Clock = text::TerminalKeyDecoder::Clock;

public:
    int Fd() const override { return STDIN_FILENO; }
    bool Primary() const override { return true; }
    Pump Move(text::Keyboard& kb) override {
        if (ended_) return Pump::End;
        text::TerminalKeyDecoder& decoder = text::StandardInputDecoder();
        for (;;) {
            // What the decoder holds (an Escape, a sequence begun) is decided
            // once its wait has passed with nothing more.
            int waitMs = 0;
            const auto due = decoder.Deadline();
            if (due) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count();
                waitMs = static_cast<int>(std::max<long long>(0, left));
            }
            pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {text::SignalWakeFd(), POLLIN, 0}};
            const int r = ::poll(p, waitMs > 0 ? 2 : 1, waitMs);
            if (r <= 0 || !(p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
                if (due && Clock::now() >= *due) decoder.Flush(kb);
                break;  // a signal: looked at, then this wait again
            }
            const ssize_t n = ::read(STDIN_FILENO, buf_, sizeof buf_);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN) break;
                ended_ = true;
                return Pump::Failed;
            }
            if (n == 0) {
                ended_ = true;
                return Pump::End;
            }
            decoder.Feed(buf_, static_cast<std::size_t>(n), kb, Clock::now());
        }
        return Pump::Ok;
    }

private:
    bool ended_ = false;
    unsigned char buf_[16384];
};

struct Saved {
    bool haveTermios = false;
    termios original{};
    termios raw{};  // the program's own modes, taken again after a stop of the job
    bool colours = false;
    TerminalOutput* terminal = nullptr;  // the console's output, where it is the terminal
};
Saved saved;

void RestoreTerminal(bool) {
    if (saved.colours) {
        const std::string restore = std::string(ResetAttributes) + std::string(GiveTitleBack);
        (void)text::WriteAll(STDOUT_FILENO, restore);
    }
    if (saved.haveTermios) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved.original);
}

// After a stop of the job (the terminal given back as on exit, or reset by the
// shell meanwhile): the program's modes again, its title (saved on the stack
// again where the stop gave the old one back) and the colours in force.
void TakeTerminalAgain(bool gaveBack) {
    if (saved.haveTermios)
        while (::tcsetattr(STDIN_FILENO, TCSANOW, &saved.raw) != 0 && errno == EINTR) {}
    if (saved.colours) {
        (void)text::WriteAll(STDOUT_FILENO, gaveBack ? TakeTitle : ProgramTitle);
        if (saved.terminal) (void)saved.terminal->WriteColours();
    }
}


// A terminal, unless the descriptor points the wrong way.
bool Terminal(int fd) { return ::isatty(fd) && !text::StandardDescriptorMissing(fd); }

text::KeySource* StandardInput() {
    if (Terminal(STDIN_FILENO)) {
        static TerminalInput terminal;
        return &terminal;
    }
    static StreamInput stream;
    return &stream;
}

}  // namespace

void UseStandardStreams() {
    text::HoldStandardDescriptors();
    text::InstallSignalHandlers();
    const bool ttyIn = Terminal(STDIN_FILENO);
    const bool ttyOut = Terminal(STDOUT_FILENO);
    if (ttyIn && ::tcgetattr(STDIN_FILENO, &saved.original) == 0) {
        saved.haveTermios = true;
        termios raw = saved.original;
        // The program echoes and edits itself and reads Ctrl-C as a key.
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        saved.raw = raw;
    }
    saved.colours = ttyOut;
    // For the whole run: the terminal is restored on every way out.
    static Registration* const restore = new Registration(text::AddCleanup(RestoreTerminal));
    (void)restore;
    // And given back while the job is stopped (SIGTSTP), taken again when it continues.
    text::InstallJobControl();
    static Registration* const job =
        new Registration(text::AddJobControl([] { RestoreTerminal(false); }, TakeTerminalAgain));
    (void)job;
    std::unique_ptr<Output> out;
    if (ttyOut)
        out = std::make_unique<TerminalOutput>(text::TrueColourAnnounced(),
                                               [](std::string_view b) { return text::WriteAll(STDOUT_FILENO, b); });
    else out = std::make_unique<PlainOutput>();
    saved.terminal = ttyOut ? static_cast<TerminalOutput*>(out.get()) : nullptr;
    const bool colours = ttyOut;
    UseDevices(std::move(out), StandardInput());
    if (colours) {
        // The program's name as the terminal's title while it runs.
        WriteText(TakeTitle);
        SetTextMode(2);
    }
}

}  // namespace text

namespace text {

namespace {
// While the program says its last words after a break: the time until which
// a write may still wait for its reader.
using Clock = std::chrono::steady_clock;
bool waitForOutput = true;
Clock::time_point lastWordsUntil;
constexpr std::chrono::milliseconds TerminalGrace{200};

// How long a write may wait now: -1 for as long as it takes.
int WaitMs() {
    if (waitForOutput) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(lastWordsUntil - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// What a write does after a signal woke its wait: give up, count as done, or go on.
enum class Woken { GiveUp, Finished, GoOn };

// A signal woke the wait of a write to fd (`started`: some of its bytes are out).
Woken AfterSignalWake(int fd, bool picture, bool started) {
    DrainSignalWake();
    // A signal that came just before this write began: its wake-up was
    // still in the pipe, and it ends the wait all the same.
    if (InterruptNoted() || signal_notes::terminating.load(std::memory_order_relaxed)) return Woken::GiveUp;
    // A stop of the job is taken here, however full the terminal is.
    if (JobControlNoted()) {
        const auto closeString = [&] {
            if (picture && started) (void)WriteAll(fd, StringTerminator);
        };
        if (HandleJobControl(closeString) && picture) return Woken::Finished;
    }
    return Woken::GoOn;
}

// One write to a descriptor that shows room, the bytes written taken off the
// front of data; false when it fails. A terminal that shows room may still take
// fewer bytes than a write gives it and block on the rest: the last words (no
// `wait`) go a byte at a time, each of which it takes at once.
bool WriteSome(int fd, const char*& data, std::size_t& size, bool wait) {
    const ssize_t n = ::write(fd, data, std::min<std::size_t>(size, wait ? PIPE_BUF : 1));
    if (n > 0) {
        data += n;
        size -= static_cast<std::size_t>(n);
        return true;
    }
    return n < 0 && (errno == EINTR || (errno == EAGAIN && wait));
}

// WriteAll and WritePicture: `picture` ends the write at a stop of the job.
bool WriteOut(int fd, std::string_view bytes, bool picture) {
    if (StandardDescriptorMissing(fd)) return false;
    const unsigned signals = SignalCount();
    const bool wait = waitForOutput;  // else only until the last words' time is up
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        if (SignalCount() != signals) return false;
        // Waits until the descriptor takes bytes or a signal wakes the wait,
        // then writes at most what a pipe that shows room takes without
        // blocking; a write that blocks all the same is cut short by the signal.
        pollfd p[2] = {{fd, POLLOUT, 0}, {SignalWakeFd(), POLLIN, 0}};
        const int r = ::poll(p, wait ? 2 : 1, WaitMs());
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (wait && (p[1].revents & POLLIN)) {
            const Woken woken = AfterSignalWake(fd, picture, data != bytes.data());
            if (woken == Woken::GoOn) continue;
            return woken == Woken::Finished;
        }
        if (p[0].revents & POLLNVAL) return false;
        if (!(p[0].revents & (POLLOUT | POLLERR | POLLHUP))) return false;  // full, and no more waiting
        if (!WriteSome(fd, data, size, wait)) return false;
    }
    return true;
}

}  // namespace

void WaitForOutput(bool wait) {
    if (!wait && waitForOutput)
        lastWordsUntil = Clock::now() + (Terminal(STDOUT_FILENO) ? TerminalGrace : std::chrono::milliseconds(0));
    waitForOutput = wait;
}

bool WriteAll(int fd, std::string_view bytes) { return WriteOut(fd, bytes, false); }

bool WritePicture(int fd, std::string_view bytes) { return WriteOut(fd, bytes, true); }

bool TrueColourAnnounced() {
    const char* c = std::getenv("COLORTERM");
    return c && (std::strcmp(c, "truecolor") == 0 || std::strcmp(c, "24bit") == 0);
}

}  // namespace text
