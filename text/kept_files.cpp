#include "text/kept_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace text {
namespace {

// The most names tried before giving up (a directory full of saved screens).
constexpr int MostNumbers = 9999;

std::string Reason(int error) { return std::strerror(error); }

KeptFile Failed(int error) {
    KeptFile k;
    k.error = Reason(error);
    return k;
}

// The directory as an absolute path without a trailing slash.
bool AbsoluteDirectory(std::string_view directory, std::string& out, int& error) {
    if (!directory.empty() && directory.front() == '/') {
        out.assign(directory);
    } else {
        std::vector<char> cwd(PATH_MAX);
        if (::getcwd(cwd.data(), cwd.size()) == nullptr) {
            error = errno;
            return false;
        }
        out = cwd.data();
        if (!directory.empty() && directory != ".") out += "/" + std::string(directory);
    }
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return true;
}

bool WriteAll(int fd, std::span<const unsigned char> bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // A file system that tells of a full disk only when the data goes out.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        error = errno;
        return false;
    }
    return true;
}

// Gives the written file its final name without replacing any: a hard link,
// or where the file system has none, a rename that refuses to replace.
int LinkNew(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return 0;
    const int error = errno;
    if (error != EPERM && error != EOPNOTSUPP && error != EMLINK) return error;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    return errno;
}

}  // namespace

KeptFile KeepNewFile(std::string_view directory, std::string_view stem, std::string_view extension,
                     std::span<const unsigned char> bytes) {
    std::string dir;
    int error = 0;
    if (!AbsoluteDirectory(directory, dir, error)) return Failed(error);
    std::string temporary = (dir == "/" ? "" : dir) + "/." + std::string(stem) + "-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return Failed(errno);
    const bool written = WriteAll(fd, bytes, error);
    if (::close(fd) != 0 && written) error = errno;
    if (!written || error != 0) {
        ::unlink(temporary.c_str());
        return Failed(error);
    }
    // Created files get the usual permissions (mkostemp makes them private).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temporary.c_str(), 0666 & ~mask);
    KeptFile k;
    for (int number = 1; number <= MostNumbers; ++number) {
        std::string name(stem);
        if (number > 1) name += "-" + std::to_string(number);
        name += extension;
        std::string path = (dir == "/" ? "" : dir) + "/" + name;
        error = LinkNew(temporary, path);
        if (error == EEXIST) continue;
        if (error == 0) {
            k.kept = true;
            k.path = std::move(path);
            k.name = std::move(name);
            k.place = dir;
        }
        break;
    }
    ::unlink(temporary.c_str());  // after a link; after a rename it is gone already
    if (!k.kept) k.error = Reason(error == 0 || error == EEXIST ? EEXIST : error);
    return k;
}

}  // namespace text
