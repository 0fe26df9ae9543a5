// The export's files written under temporary names in the directory, then put
// in place together: a file under its final name is always whole, and an
// export that fails or is ended by a signal leaves the directory as it was
// (the files of an earlier export there byte for byte, none of its own).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <string_view>
#include <utility>

#include "graph/screen.h"
#include "pictures/png.h"
#include "export/export_files.h"
#include "text/quoting.h"
#include "text/signals.h"

namespace lesson_export {
namespace {

std::string Reason(int error) { return std::strerror(error); }

// The directory, made where missing (`made` says so); its parent must be there.
bool MakeDirectory(const std::string& directory, bool& made, std::string& why) {
    made = ::mkdir(directory.c_str(), 0777) == 0;
    if (made) return true;
    const int error = errno;
    struct stat st {};
    if (error == EEXIST && ::stat(directory.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        why = "cannot export to " + text::QuotedArgument(directory) + ": " + Reason(ENOTDIR);
        return false;
    }
    why = "cannot create directory " + text::QuotedArgument(directory) + ": " + Reason(error);
    return false;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The names an export gives its files: index.html, index.md, option*.png,
// option*.csv and option*.wav.
bool ExportName(std::string_view name) {
    if (name == "index.html" || name == "index.md") return true;
    return name.starts_with("option") && (name.ends_with(".png") || name.ends_with(".csv") || name.ends_with(".wav"));
}

// ".NAME.PID.tmp" (a file being written) or ".NAME.PID.old" (an earlier file
// kept aside while the new one takes its name) of an export whose process is
// gone: killed before it could clean up.
bool StaleName(std::string_view entry) {
    if (!entry.starts_with('.') || !(entry.ends_with(".tmp") || entry.ends_with(".old"))) return false;
    entry.remove_prefix(1);
    entry.remove_suffix(4);
    const std::size_t dot = entry.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == entry.size() || entry.size() - dot > 11) return false;
    long pid = 0;
    for (const char c : entry.substr(dot + 1)) {
        if (c < '0' || c > '9') return false;
        pid = pid * 10 + (c - '0');
    }
    if (!ExportName(entry.substr(0, dot))) return false;
    return pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// The files of one export. Nothing of it stays unless Place succeeds: on a
// failure, on a signal and when it goes, the files kept aside are given their
// names back, and every file it wrote goes, the directory too where it made it.
class Files {
public:
    Files(std::string directory, bool made, const text::TerminatingSignalsHeld& signals)
        : directory_(std::move(directory)), made_(made), signals_(signals) {}
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;
    ~Files() { Undo(); }

    // The stale files of exports killed in the directory, removed.
    void RemoveStale() const {
        DIR* d = ::opendir(directory_.c_str());
        if (d == nullptr) return;
        while (const dirent* e = ::readdir(d))
            if (StaleName(e->d_name)) (void)::unlinkat(::dirfd(d), e->d_name, 0);
        ::closedir(d);
    }

    // The bytes under a temporary name beside the final one.
    bool Write(const std::string& name, std::string_view bytes, std::string& why) {
        EndOnSignal();
        const std::string final = directory_ + "/" + name;
        std::string temporary = Beside(name, ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return Failed(final, errno, why);
        files_.push_back({std::move(temporary), final, name, {}, false, false});
        const bool wrote = WriteAll(fd, bytes);
        const int error = errno;
        if (::close(fd) != 0 || !wrote) return Failed(final, wrote ? errno : error, why);
        return true;
    }

    // Every file under its final name, in the order written; a file there
    // already under it is kept aside until all are in place, then removed.
    bool Place(std::string& why) {
        for (File& file : files_) {
            EndOnSignal();
            if (!KeepAside(file, why)) return false;
            if (::rename(file.temporary.c_str(), file.final.c_str()) != 0) return Failed(file.final, errno, why);
            file.placed = true;
        }
        for (const File& file : files_)
            if (!file.keptAside.empty()) (void)::unlink(file.keptAside.c_str());
        files_.clear();
        made_ = false;
        return true;
    }

private:
    struct File {
        std::string temporary;
        std::string final;
        std::string name;
        std::string keptAside;  // the file that was under the final name, or empty
        bool linked;            // kept aside as a second link (else renamed)
        bool placed;            // under its final name now
    };

    std::string Beside(const std::string& name, const char* suffix) const {
        return directory_ + "/." + name + "." + std::to_string(::getpid()) + suffix;
    }

    bool Failed(const std::string& final, int error, std::string& why) {
        why = "cannot write " + text::QuotedArgument(final) + ": " + Reason(error);
        Undo();
        return false;
    }

    // The file under the final name, if any, under a name of its own too (a
    // second link; where the file system has none, renamed). A directory
    // there is no file to replace.
    bool KeepAside(File& file, std::string& why) {
        struct stat st {};
        if (::lstat(file.final.c_str(), &st) != 0) {
            if (errno == ENOENT) return true;
            return Failed(file.final, errno, why);
        }
        if (S_ISDIR(st.st_mode)) return Failed(file.final, EISDIR, why);
        std::string aside = Beside(file.name, ".old");
        file.linked = ::link(file.final.c_str(), aside.c_str()) == 0;
        if (!file.linked) {
            const int error = errno;
            if ((error != EPERM && error != EOPNOTSUPP && error != EMLINK) ||
                ::rename(file.final.c_str(), aside.c_str()) != 0)
                return Failed(file.final, error, why);
        }
        file.keptAside = std::move(aside);
        return true;
    }

    // Back as it was: the files kept aside under their names again, the new
    // ones gone.
    void Undo() {
        for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
            const char* aside = it->keptAside.c_str();
            if (it->keptAside.empty()) {
                if (it->placed) (void)::unlink(it->final.c_str());
            } else if (it->placed || !it->linked) {
                (void)::rename(aside, it->final.c_str());  // over the new file, or back where it was
            } else {
                (void)::unlink(aside);  // the second link of the file still under its name
            }
            (void)::unlink(it->temporary.c_str());
        }
        files_.clear();
        if (made_) (void)::rmdir(directory_.c_str());
        made_ = false;
    }

    // A terminating signal held back: the directory as it was, then the end.
    void EndOnSignal() {
        if (const int sig = signals_.Arrived()) {
            Undo();
            text::TerminatingSignalsHeld::EndBy(sig);
        }
    }

    std::string directory_;
    bool made_;
    const text::TerminatingSignalsHeld& signals_;
    std::vector<File> files_;  // in the order written
};

std::string_view Bytes(const std::vector<unsigned char>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Option 1's picture and sounds of a set, each drawn or made as it is written.
bool WriteLabPictureAndSounds(Files& files, const LabSet& set, std::string& why) {
    const auto png = screens::IndexedPng(LabPicture(set), 1, graph::Palette, set.caption);  // the standard colours
    if (!files.Write(PictureFileName(set), Bytes(png), why)) return false;
    const std::vector<std::vector<std::uint8_t>> sounds = SoundFiles(set);
    for (const LabPart part : LabParts)
        if (!files.Write(SoundFileName(set, part), Bytes(sounds[static_cast<std::size_t>(part)]), why)) return false;
    return true;
}

}  // namespace

bool WriteExport(const Request& request, const std::vector<ScreenSet>& sets, const std::vector<LabSet>& labs,
                 std::string& why) {
    text::IgnoreFileSizeSignal();
    const text::TerminatingSignalsHeld signals;
    bool made = false;
    if (!MakeDirectory(request.directory, made, why)) return false;
    Files files(request.directory, made, signals);
    files.RemoveStale();
    for (const ScreenSet& set : sets) {
        for (std::size_t k = 0; k < set.frames.size(); ++k) {
            // In the standard colours, as the lesson shows its screens in the
            // export.
            const auto png = screens::IndexedPng(set.frames[k], 1, graph::Palette, set.captions[k]);
            if (!files.Write(ScreenFileName(set, static_cast<int>(k) + 1), Bytes(png), why)) return false;
        }
    }
    for (const LabSet& lab : labs)
        if (!files.Write(ListsFileName(lab), ListsCsv(lab), why)) return false;
    if (!files.Write("index.md", IndexMarkdown(sets, labs), why)) return false;
    if (!files.Write("index.html", IndexHtml(sets, labs), why)) return false;
    // Option 1's pictures and sounds last: each is made only as it is written,
    // the sounds the largest files of all.
    for (const LabSet& lab : labs)
        if (!WriteLabPictureAndSounds(files, lab, why)) return false;
    return files.Place(why);
}

}  // namespace lesson_export
