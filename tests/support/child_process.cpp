/*
 * Starts programs under test with fork and exec and talks to them through three pipes or a
 * pseudo-terminal, holding waits to deadlines so that a hung program is killed and not waited for.
 * One function drives the pipe form from start to end in a single poll loop; the terminal form is
 * an object that stays alive between calls, gathering all output in one growing string that the
 * searches walk through. Both collect the child through Reap, which must happen once for each
 * child, and both judge from /proc whether the program sleeps in a wait.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace support {
namespace {

using Clock = std::chrono::steady_clock;

bool WaitsForInput(pid_t pid);

// Runs in the child after the fork, so the test's own environment stays as it was. Removal comes
// first, so a name in both lists ends up set. Entries split at the first '=': A=b=c gives A the
// value b=c.
void PrepareEnvironment(const std::vector<std::string>& unset, const std::vector<std::string>& set) {
    for (const auto& name : unset) ::unsetenv(name.c_str());
    for (const auto& kv : set) {
        const auto eq = kv.find('=');
        ::setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
    }
}

// Starts the built program (or another of the build's programs: `path`) with
// its arguments; a program built for another machine is started through the
// emulator the build names (its words, then the program).
[[noreturn]] void ExecProgram(const std::vector<std::string>& arguments = {}, std::string path = ProgramPath()) {
    std::vector<std::string> words;
#ifdef FT_EMULATOR
    const std::string emulator = FT_EMULATOR;
    // Splits at spaces: for "a  b" the ends found are 1, 2 and 4, and the empty piece between the
    // two spaces is skipped because its end equals its start. The min turns "no more spaces" into
    // the end of the string, so the last word is kept.
    for (std::size_t at = 0; at < emulator.size();) {
        const std::size_t end = std::min(emulator.find(' ', at), emulator.size());
        if (end > at) words.push_back(emulator.substr(at, end - at));
        at = end + 1;
    }
#endif
    words.push_back(path);
    for (const auto& a : arguments) words.push_back(a);
    // The pointers lead into the strings of `words`, so they are taken only once that vector is
    // complete; a later push_back could move the strings and leave them dangling.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
#ifdef FT_EMULATOR
    ::execvp(argv[0], argv.data());
#else
    ::execv(argv[0], argv.data());
#endif
    ::_exit(127);
}

// Fills just one of the two fields, so a killed program keeps status -1 and one that exited keeps
// signal 0.
void Decode(int raw, Finished& f) {
    if (WIFEXITED(raw)) f.status = WEXITSTATUS(raw);
    else if (WIFSIGNALED(raw)) f.signal = WTERMSIG(raw);
}

// Waits for the child with a bound, doing `meanwhile` between looks; kills it
// when the bound passes.
template <typename Meanwhile>
void Reap(pid_t pid, Clock::time_point deadline, Finished& f, Meanwhile meanwhile) {
    // The child is looked at before the clock, so one that has already ended is reported as
    // finished even when the deadline is past. After a kill nothing is decoded: status stays -1
    // and signal 0, and timedOut alone tells what happened. `meanwhile` has to wait a little,
    // since nothing else slows the loop.
    for (;;) {
        int raw = 0;
        const pid_t r = ::waitpid(pid, &raw, WNOHANG);
        if (r == pid) {
            Decode(raw, f);
            return;
        }
        if (Clock::now() > deadline) {
            f.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            return;
        }
        meanwhile();
    }
}

}  // namespace

std::size_t Bells(const std::string& shown) {
    std::size_t bells = 0;
    for (std::size_t at = 0; at < shown.size(); ++at) {
        if (shown.compare(at, 2, "\x1b]") == 0) {
            // Ended by the bell character or by the string terminator.
            const std::size_t bell = shown.find('\a', at), terminator = shown.find("\x1b\\", at);
            // npos is the largest value, so min picks whichever ending exists, or the earlier of
            // two. ESC ] 0 ; t BEL BEL therefore counts one bell: the first closes the command. A
            // command with no ending takes up the rest of the text.
            at = std::min(bell, terminator);
            if (at == std::string::npos) break;
            if (at == terminator) ++at;
        } else if (shown[at] == '\a') {
            ++bells;
        }
    }
    return bells;
}

std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

std::string ProgramPath() {
#ifdef FT_BINARY
    return FT_BINARY;
#else
    return "fourier-tutor";
#endif
}

Finished RunWithPipes(const PipeOptions& o) {
    int in[2], out[2], err[2];
    if (::pipe(in) || ::pipe(out) || ::pipe(err)) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // The originals go once they are copied to 0, 1 and 2. If the child kept the writing end
        // of its own input, it would never see the end of that input.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        if (o.inChild) o.inChild();
        PrepareEnvironment(o.unsetEnv, o.setEnv);
        ExecProgram(o.arguments);
    }
    ::close(in[0]);
    // A stalled output: a copy of the pipe's writing end tells when it is full.
    int stalled = -1;
    // The copy has to be made before the parent closes its own writing end. It also keeps the pipe
    // from ever reaching its end, which does no harm because this mode does not read the output.
    if (o.stallOutput) {
        ::fcntl(out[0], F_SETPIPE_SZ, 4096);
        stalled = ::fcntl(out[1], F_DUPFD_CLOEXEC, 3);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (o.closeOutput) {
        ::close(out[0]);
        out[0] = -1;
    }
    ::fcntl(in[1], F_SETFL, ::fcntl(in[1], F_GETFL) | O_NONBLOCK);
    const auto deadline = Clock::now() + o.bound;
    Finished f;
    ::signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    // Closes the input only when everything is written, and marks it -1 so that it is not closed
    // twice. The call before the loop serves an empty input, for which the loop never has anything
    // to write.
    const auto inputDone = [&] {
        if (written < o.input.size() || in[1] < 0 || !o.closeInput) return;
        ::close(in[1]);
        in[1] = -1;
    };
    inputDone();
    // With neither a text to wait for nor a stalled output, this starts true and `then` is never
    // called.
    bool signalled = o.waitFor.empty() && !o.stallOutput;
    bool outOpen = out[0] >= 0 && !o.stallOutput, errOpen = true;
    while ((outOpen || errOpen) && Clock::now() < deadline) {
        const bool writing = in[1] >= 0 && written < o.input.size();
        // poll skips negative descriptors and leaves their revents at 0, so finished streams can
        // stay in the array. The 50 ms limit lets the deadline and the stall be looked at even
        // when nothing arrives.
        pollfd fds[3] = {{outOpen ? out[0] : -1, POLLIN, 0},
                         {errOpen ? err[0] : -1, POLLIN, 0},
                         {writing ? in[1] : -1, POLLOUT, 0}};
        ::poll(fds, 3, 50);
        char buf[65536];
        if (outOpen && (fds[0].revents & (POLLIN | POLLHUP))) {
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n > 0) f.out.append(buf, n);
            else outOpen = false;
        }
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            const ssize_t n = ::read(err[0], buf, sizeof buf);
            if (n > 0) f.err.append(buf, n);
            else errOpen = false;
        }
        if (writing && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::write(in[1], o.input.data() + written, o.input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR) written = o.input.size();  // the program has gone
            inputDone();
        }
        if (!signalled && o.stallOutput) {
            // A poll result of 0 means the pipe has no room. The program must also be asleep,
            // since it may fill the pipe and still be busy with other work.
            pollfd room{stalled, POLLOUT, 0};
            if (::poll(&room, 1, 0) == 0 && WaitsForInput(pid)) {
                signalled = true;
                if (o.then) o.then(pid, in[1]);
            }
        } else if (!signalled && f.out.find(o.waitFor) != std::string::npos) {
            signalled = true;
            if (o.then) o.then(pid, in[1]);
        }
    }
    if (stalled >= 0) ::close(stalled);
    if (in[1] >= 0) ::close(in[1]);
    if (out[0] >= 0) ::close(out[0]);
    ::close(err[0]);
    // The program may close its streams before it ends, or the loop may stop at the deadline; two
    // seconds more are allowed before the kill.
    Reap(pid, deadline + std::chrono::seconds(2), f, [] { ::poll(nullptr, 0, 5); });
    return f;
}

namespace {

// In the session's leader: starts the program as the terminal's foreground
// job, tells its process number on `report`, waits for it and ends as it ended.
[[noreturn]] void LeadJob(int report, const std::vector<std::string>& command) {
    const pid_t job = ::fork();
    if (job == 0) {
        ::close(report);
        ::setpgid(0, 0);
        // Taking the foreground from the background would stop the job.
        ::signal(SIGTTOU, SIG_IGN);
        ::tcsetpgrp(0, ::getpid());
        ::signal(SIGTTOU, SIG_DFL);
        if (command.empty()) ExecProgram();
        ExecProgram({command.begin() + 1, command.end()}, command.front());
    }
    // Parent and child both set the group, so it exists whichever of them runs first.
    if (job > 0) ::setpgid(job, job);
    (void)!::write(report, &job, sizeof job);
    ::close(report);
    if (job < 0) ::_exit(127);
    int raw = 0;
    while (::waitpid(job, &raw, 0) < 0 && errno == EINTR) {}
    // Ends by the same signal as the job, with its default action restored first, so that whoever
    // waits for the leader sees the job's own ending.
    if (WIFSIGNALED(raw)) {
        ::signal(WTERMSIG(raw), SIG_DFL);
        ::kill(::getpid(), WTERMSIG(raw));
    }
    ::_exit(WIFEXITED(raw) ? WEXITSTATUS(raw) : 127);
}

}  // namespace

PtyChild::PtyChild(std::vector<std::string> unsetEnv, std::vector<std::string> setEnv, std::vector<std::string> command,
                   bool asJob) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    // The parent keeps the slave side open for the object's whole life: its modes and queues can
    // then still be asked for after the program has ended, and output left in the terminal can
    // still be read.
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
    ::tcgetattr(slave_, &initial_);
    // Writes never block the test: a long paste goes in while the echo is read.
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    int report[2] = {-1, -1};
    if (asJob && ::pipe(report) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setsid();
        ::ioctl(slave_, TIOCSCTTY, 0);
        ::dup2(slave_, 0);
        ::dup2(slave_, 1);
        ::dup2(slave_, 2);
        ::close(master_);
        ::close(slave_);
        PrepareEnvironment(unsetEnv, setEnv);
        if (asJob) {
            ::close(report[0]);
            LeadJob(report[1], command);
        }
        if (command.empty()) ExecProgram();
        ExecProgram({command.begin() + 1, command.end()}, command.front());
    }
    program_ = pid_;
    if (asJob) {
        ::close(report[1]);
        pid_t job = -1;
        // Blocks until the leader has reported. The parent's writing end is closed first, so a
        // leader that dies early gives a short read here and not an endless wait.
        if (::read(report[0], &job, sizeof job) != static_cast<ssize_t>(sizeof job) || job <= 0) job = -1;
        ::close(report[0]);
        if (job < 0) throw std::runtime_error("the job did not start");
        program_ = job;
    }
}

PtyChild::~PtyChild() {
    // A reaped child is left alone, because its process number may by now belong to another
    // process. A job is killed by itself, as killing its leader would not end it.
    if (!reaped_ && pid_ > 0) {
        if (program_ != pid_ && program_ > 0) ::kill(program_, SIGKILL);  // a job's program, stopped perhaps
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
    ::close(slave_);
}

bool PtyChild::Type(const std::string& keys, std::chrono::seconds bound) {
    const auto deadline = Clock::now() + bound;
    std::size_t written = 0;
    while (written < keys.size()) {
        if (Clock::now() > deadline) return false;
        pollfd p{master_, POLLIN | POLLOUT, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        if (p.revents & POLLIN) ReadSome(0);
        if (p.revents & POLLOUT) {
            const ssize_t n = ::write(master_, keys.data() + written, keys.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        }
    }
    return true;
}

bool PtyChild::ReadSome(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[65536];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    shown_.append(buf, n);
    return true;
}

bool PtyChild::Expect(const std::string& text, std::chrono::seconds bound) {
    const auto deadline = Clock::now() + bound;
    // A search starts after the last match, and a failed one leaves that mark in place. Later
    // rounds step back by the text's length less one, for a match split between reads: with 5
    // characters sought and 100 shown, the next search starts at 96.
    searched_ = mark_;
    for (;;) {
        const auto at = shown_.find(text, searched_);
        if (at != std::string::npos) {
            mark_ = at + text.size();
            return true;
        }
        // Only what comes next needs looking at again.
        if (shown_.size() >= mark_ + text.size()) searched_ = shown_.size() - text.size() + 1;
        if (Clock::now() > deadline) return false;
        ReadSome(50);
    }
}

namespace {

// Whether the process sleeps in a wait for input (poll, ppoll or select), by
// what the kernel says it waits in.
bool WaitsForInput(pid_t pid) {
    const std::string base = "/proc/" + std::to_string(pid);
    std::ifstream statFile(base + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The program's name stands in parentheses and may hold spaces or a ')' itself, so the last
    // ')' is the one that ends it; the state letter follows after one space.
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'S') return false;
    std::ifstream wchanFile(base + "/wchan");
    std::string wchan;
    std::getline(wchanFile, wchan);
    if (wchan.find("poll") != std::string::npos || wchan.find("select") != std::string::npos) return true;
    // Used when the wait channel names neither call: the first field is the number of the system
    // call the process is in. Some machines have no plain poll, hence the condition on SYS_poll.
    std::ifstream syscallFile(base + "/syscall");
    long number = -1;
    syscallFile >> number;
    return number == SYS_ppoll
#ifdef SYS_poll
           || number == SYS_poll
#endif
        ;
}

}  // namespace

bool PtyChild::Idle(std::chrono::seconds bound) {
    const auto deadline = Clock::now() + bound;
    while (Clock::now() < deadline) {
        while (ReadSome(0)) {}
        int pending = 0;
        // Untaken keys are counted before the sleep is checked: a program asleep with keys still
        // queued is about to wake. The reading afterwards picks up what it wrote just before it
        // slept.
        if (::ioctl(slave_, FIONREAD, &pending) == 0 && pending == 0 && WaitsForInput(program_)) {
            while (ReadSome(0)) {}
            return true;
        }
        ReadSome(5);
    }
    return false;
}

Finished PtyChild::Wait(std::chrono::seconds bound) {
    Finished f;
    // Reading while waiting keeps the terminal from filling up, which would block the program's
    // last writes and with them its end.
    Reap(pid_, Clock::now() + bound, f, [this] { ReadSome(20); });
    // Holds after a timeout too, since Reap has then killed and collected the child.
    reaped_ = true;
    while (ReadSome(0)) {}
    f.out = shown_;
    return f;
}

Finished PtyChild::WaitUnread(std::chrono::seconds bound) {
    Finished f;
    Reap(pid_, Clock::now() + bound, f, [] { ::poll(nullptr, 0, 5); });
    reaped_ = true;
    while (ReadSome(0)) {}
    f.out = shown_;
    return f;
}

bool PtyChild::OutputFull() const {
    pollfd p{slave_, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 0;
}

bool PtyChild::Sleeping() const {
    std::ifstream statFile("/proc/" + std::to_string(program_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
}

void PtyChild::Signal(int sig) { ::kill(program_, sig); }

void PtyChild::SetModes(const termios& modes) { ::tcsetattr(slave_, TCSANOW, &modes); }

void PtyChild::Resize(int columns, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
}

int PtyChild::Unread() const {
    int pending = 0;
    return ::ioctl(master_, FIONREAD, &pending) == 0 ? pending : 0;
}

void PtyChild::HoldOutput(bool held) { ::tcflow(slave_, held ? TCOOFF : TCOON); }

long long PtyChild::BytesRead() const {
    std::ifstream io("/proc/" + std::to_string(program_) + "/io");
    std::string name;
    long long value = 0;
    // The file is made of name and value pairs, so each round takes one pair; -1 means that the
    // counter could not be read.
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return -1;
}

bool PtyChild::Stopped() const {
    std::ifstream statFile("/proc/" + std::to_string(program_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    // Only a capital T counts; a process halted by a tracer shows a small t.
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
}

termios PtyChild::Modes() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
}

}  // namespace support
