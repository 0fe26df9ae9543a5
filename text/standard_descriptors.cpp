#include "text/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace text {
namespace {

bool missing[3] = {false, false, false};

// The way a descriptor of the three is used: read (0) or written (1 and 2).
bool PointsTheRightWay(int fd, int flags) {
#ifdef O_PATH
    if (flags & O_PATH) return false;  // neither read nor written
#endif
    const int mode = flags & O_ACCMODE;
    return fd == 0 ? mode != O_WRONLY : mode != O_RDONLY;
}

// A descriptor on `fd` that is open the other way, so that every use of it fails.
void StandIn(int fd) {
    int held = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (held < 0) held = ::open("/", O_RDONLY | O_DIRECTORY);  // read and written as neither
    if (held < 0 || held == fd) return;
    ::dup2(held, fd);
    ::close(held);
}

}  // namespace

void HoldStandardDescriptors() {
    static bool held = false;
    if (held) return;
    held = true;
    // In order: a closed 0 is filled before 1 is looked at, so that a stand-in
    // opened for 1 cannot land on 0.
    for (int fd = 0; fd < 3; ++fd) {
        int flags;
        do flags = ::fcntl(fd, F_GETFL);
        while (flags < 0 && errno == EINTR);
        if (flags >= 0 && PointsTheRightWay(fd, flags)) continue;
        missing[fd] = true;
        if (flags < 0) StandIn(fd);
    }
}

bool StandardDescriptorMissing(int fd) { return fd >= 0 && fd < 3 && missing[fd]; }

}  // namespace text
