/*
 * Starts a child by fork and exec in a process group of its own, and ends it by signalling that
 * whole group. The pid Start returns names the group too, so End needs nothing else. End also
 * reaps the child, which leaves no zombie behind.
 */
#include "tests/support/own_processes.h"

#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill is POSIX, not in <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "tests/support/child_process.h"

namespace support {

pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, int* out,
            const std::string& err) {
    int fds[2] = {-1, -1};
    // The copy dup2 puts on descriptor 1 lacks the close-on-exec flag, so the child keeps its
    // output but neither original pipe end.
    if (out && ::pipe2(fds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(out ? fds[1] : null, 1);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(errFd >= 0 ? errFd : null, 2);
        ::setpgid(0, 0);  // its own group: ended with all it started
        for (const auto& kv : env) {
            const auto eq = kv.find('=');
            ::setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    // While the parent held the write end, its reads would never reach end of file.
    if (out) {
        ::close(fds[1]);
        *out = fds[0];
    }
    return pid;
}

void End(pid_t pid) {
    // Negated, 0 would signal the test's own group and a failed Start's -1 would signal process 1.
    if (pid <= 0) return;
    ::kill(-pid, SIGTERM);
    const bool gone = Eventually([&] { return ::waitpid(pid, nullptr, WNOHANG) == pid; }, std::chrono::seconds(10));
    if (!gone) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}


}  // namespace support
