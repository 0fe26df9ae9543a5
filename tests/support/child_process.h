// Runs the built program as a child process, through pipes or a
// pseudo-terminal, with bounded waits.
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace support {

// The path of the built program.
std::string ProgramPath();

struct Finished {
    int status = -1;  // exit status, or -1 when killed by a signal
    int signal = 0;   // the signal that ended it
    std::string out;  // standard output (or everything the terminal showed)
    std::string err;  // standard error (pipes only)
    bool timedOut = false;
};

struct PipeOptions {
    std::vector<std::string> arguments;  // after the program's name
    std::string input;
    bool closeInput = true;    // end of input after `input`
    bool closeOutput = false;  // standard output is a pipe nobody reads
    // Standard output is a pipe that stays open and is never read (one page
    // large): `then` is called, instead of on `waitFor`, once the pipe is full
    // and the program sleeps waiting for it.
    bool stallOutput = false;
    std::vector<std::string> unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::string> setEnv;  // NAME=VALUE
    // Called with the child's pid and its standard input (-1 once closed) once
    // `waitFor` has appeared on its output.
    std::string waitFor;
    std::function<void(pid_t pid, int input)> then;
    std::chrono::seconds bound{20};
    // Runs in the child once its standard streams are the pipes, just before
    // the program starts: closes or replaces some of them. Only calls that are
    // safe after fork (open, close, dup2).
    std::function<void()> inChild;
};

// The input is written while the output is read, so that neither side waits
// for the other however large both are.
Finished RunWithPipes(const PipeOptions& options);

// A program on a pseudo-terminal of its own: the built program, or the
// command given (a program of the build and its arguments).
class PtyChild {
public:
    // `asJob`: the program runs as a shell with job control starts a job, in a
    // process group of its own in the terminal's foreground, its parent (the
    // session's leader, which ends as the program ends) outside it. Only such a
    // group can be stopped by SIGTSTP; the session's leader alone cannot.
    explicit PtyChild(std::vector<std::string> unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"},
                      std::vector<std::string> setEnv = {}, std::vector<std::string> command = {}, bool asJob = false);
    ~PtyChild();
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    // Writes every key, reading what the program shows meanwhile (a long paste
    // is echoed while it is typed); false when the bound passes first.
    bool Type(const std::string& keys, std::chrono::seconds bound = std::chrono::seconds(20));
    // Reads until `text` has been shown since the last Expect; false after the bound.
    bool Expect(const std::string& text, std::chrono::seconds bound = std::chrono::seconds(20));
    // Reads what the program shows until it has taken every byte typed so far
    // and sleeps waiting for more; false after the bound.
    bool Idle(std::chrono::seconds bound = std::chrono::seconds(20));
    // Waits for the end of the program and reads what is left.
    Finished Wait(std::chrono::seconds bound = std::chrono::seconds(20));
    // The same for a terminal that has stopped reading: nothing is read until
    // the program has ended (or the bound has passed and it was killed).
    Finished WaitUnread(std::chrono::seconds bound = std::chrono::seconds(20));
    // Whether the terminal's output is full: the program's next write waits.
    bool OutputFull() const;
    // Whether the program sleeps (waits for a key, or for room to write).
    bool Sleeping() const;
    void Signal(int sig);
    // The terminal modes now (the program's raw mode, or what it restored).
    termios Modes() const;
    const termios& ModesAtStart() const { return initial_; }
    // Sets the terminal's modes, as a shell does when it takes the terminal back.
    void SetModes(const termios& modes);
    // Sets the terminal's size in characters, as a terminal's window does when
    // it is resized (the program is sent SIGWINCH).
    void Resize(int columns, int rows);
    const std::string& Shown() const { return shown_; }
    // The program's process.
    pid_t Pid() const { return program_; }
    // Whether the program is stopped (its state in /proc is 'T').
    bool Stopped() const;
    // The bytes the program has written that the test has not read yet (a
    // terminal that stops reading: the program's writes wait once it is full).
    int Unread() const;
    // Stops the program's output as a terminal's flow control does (its
    // writes wait, however little they write), or lets it go on.
    void HoldOutput(bool held);
    // The bytes the program has read so far (its /proc io counter), keys and
    // its own descriptors alike.
    long long BytesRead() const;

private:
    bool ReadSome(int timeoutMs);
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;  // the child: the program, or the leader of its job
    pid_t program_ = -1;
    std::string shown_;
    std::size_t mark_ = 0;
    std::size_t searched_ = 0;  // where the search for the expected text goes on
    termios initial_{};
    bool reaped_ = false;
};

// The bells in what a terminal was shown: BEL characters, those that end an
// operating system command (such as the terminal's title) left out.
std::size_t Bells(const std::string& shown);

// Runs a shell command and gives what it wrote on its standard output.
std::string CommandOutput(const std::string& command);

// Polls pred every 50 ms until it holds or the bound has passed.
template <typename Pred>
bool Eventually(Pred pred, std::chrono::seconds bound = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (pred()) return true;
        ::poll(nullptr, 0, 50);
    }
    return pred();
}

}  // namespace support
