// The export's files written under temporary names in the directory, then
// renamed: a file under its final name is always whole, and a failed export
// leaves none of its own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "graph/screen.h"
#include "screens/png.h"
#include "shell/export_files.h"
#include "text/quoting.h"

namespace lesson_export {
namespace {

std::string Reason(int error) { return std::strerror(error); }

// The directory, made where missing; its parent must be there.
bool MakeDirectory(const std::string& directory, std::string& why) {
    if (::mkdir(directory.c_str(), 0777) == 0) return true;
    // Kept at once, because the stat below may overwrite errno.
    const int error = errno;
    struct stat st {};
    // EEXIST comes for any kind of entry with that name, so stat tells a usable directory (or a
    // link to one) from a plain file.
    if (error == EEXIST && ::stat(directory.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        why = "cannot export to " + text::QuotedArgument(directory) + ": " + Reason(ENOTDIR);
        return false;
    }
    why = "cannot create directory " + text::QuotedArgument(directory) + ": " + Reason(error);
    return false;
}

// Loops because write may take fewer bytes than offered: of 10 bytes it may take 4, and the next
// call gets the other 6. On failure errno holds the cause for the caller.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so one is supplied; otherwise the message would give a
            // stale reason.
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Owns the files on disk until Place succeeds: written_ and placed_ list what the destructor must
// remove, so any early return cleans up. Copying is barred because two owners would unlink the
// same paths.
class Files {
public:
    explicit Files(std::string directory) : directory_(std::move(directory)) {}
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;
    // Whatever was not put in place goes.
    ~Files() {
        for (const auto& [temporary, final] : written_) (void)::unlink(temporary.c_str());
        for (const std::string& placed : placed_) (void)::unlink(placed.c_str());
    }

    // The bytes under a temporary name beside the final one.
    bool Write(const std::string& name, std::string_view bytes, std::string& why) {
        const std::string final = directory_ + "/" + name;
        // In the same directory, so that the rename stays within one file system; the process
        // number keeps two exports running at once from sharing a temporary file.
        const std::string temporary = directory_ + "/." + name + "." + std::to_string(::getpid()) + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            why = "cannot write " + text::QuotedArgument(final) + ": " + Reason(errno);
            return false;
        }
        // Listed before the first byte is written, so that a half-written file is removed too.
        written_.emplace_back(temporary, final);
        const bool wrote = WriteAll(fd, bytes);
        // Saved before close, which can change errno.
        const int error = errno;
        // close stands first so that it runs even after a failed write; it can itself report a
        // write error that came late.
        if (::close(fd) != 0 || !wrote) {
            why = "cannot write " + text::QuotedArgument(final) + ": " + Reason(wrote ? errno : error);
            return false;
        }
        return true;
    }

    // Every file under its final name, in the order written.
    bool Place(std::string& why) {
        for (const auto& [temporary, final] : written_) {
            if (::rename(temporary.c_str(), final.c_str()) != 0) {
                why = "cannot write " + text::QuotedArgument(final) + ": " + Reason(errno);
                return false;
            }
            // If the third of three renames fails, the destructor removes the two names already
            // placed and the third's temporary; unlinking the temporaries already renamed finds
            // nothing.
            placed_.push_back(final);
        }
        // Both lists are emptied only once every rename is done; left filled, they would make the
        // destructor delete the finished export.
        written_.clear();
        placed_.clear();
        return true;
    }

private:
    std::string directory_;
    std::vector<std::pair<std::string, std::string>> written_;  // temporary, final
    std::vector<std::string> placed_;
};

// A view, not a copy: the vector must outlive its use.
std::string_view Bytes(const std::vector<unsigned char>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

bool WriteExport(const Request& request, const std::vector<ScreenSet>& sets, std::string& why) {
    if (!MakeDirectory(request.directory, why)) return false;
    Files files(request.directory);
    for (const ScreenSet& set : sets) {
        for (std::size_t k = 0; k < set.frames.size(); ++k) {
            const auto png = screens::IndexedPng(set.frames[k], 1, graph::ShownColours(), set.captions[k]);
            if (!files.Write(ScreenFileName(set, static_cast<int>(k) + 1), Bytes(png), why)) return false;
        }
    }
    for (const CountPair pair : request.counts)
        if (!files.Write(ListsFileName(pair), ListsCsv(pair), why)) return false;
    // The index files are written last and so renamed last, after the screens and lists.
    if (!files.Write("index.md", IndexMarkdown(request, sets), why)) return false;
    if (!files.Write("index.html", IndexHtml(request, sets), why)) return false;
    return files.Place(why);
}

}  // namespace lesson_export
