// Processes a test starts for itself (an X server, a window manager, a
// terminal), each in a process group of its own, and their end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace support {

// A process of the test's own, its standard output on `out` (or /dev/null),
// its standard error in the file `err`; the environment with `env` added
// ("NAME=value" each). -1 where it cannot be started.
pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, int* out,
            const std::string& err);

// Ends a process Start started, with what it started, and waits for it.
void End(pid_t pid);

}  // namespace support
