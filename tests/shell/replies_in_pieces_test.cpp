// The terminal's replies and mouse reports where the program waits for the
// user (at the menu, at option 1's first count, on a graphics screen), cut
// into pieces that come after pauses on a clock of the test's own: whatever
// their final byte and wherever they are cut, no key is taken from them, and
// the session is the one without them (the menu waits on, nothing is saved,
// no value changes, the demonstration is not left).
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/screen.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/timed_terminal.h"
#include "text/console.h"
#include "text/process.h"

namespace {

using support::TimedTerminal;

// What a session shows: how it ended, what it wrote, the caption of every
// picture presented and the files left in the working directory.
struct Session {
    int status = -1;
    std::string output;
    std::vector<std::string> captions;
    std::vector<std::string> files;
    bool operator==(const Session&) const = default;
};

void PrintTo(const Session& s, std::ostream* os) {
    *os << "status " << s.status << ", " << s.captions.size() << " pictures, " << s.files.size() << " files, output "
        << testing::PrintToString(s.output.substr(s.output.size() > 300 ? s.output.size() - 300 : 0));
}

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void ResetProgram() {
    text::Reset();
    text::TheKeyboard().Reset();
    text::SetExitHook(nullptr);
}

// The menu from its start to its end on the terminal's pieces, in a directory
// of its own. The graphics detection finds a screen in memory, and the
// terminal answers its queries at once.
Session Run(TimedTerminal& terminal) {
    const support::Scratch scratch;
    const support::StartedIn there(scratch.Path());
    ResetProgram();
    auto transcript = std::make_shared<support::Transcript>();
    text::UseDevices(std::make_unique<support::MemoryOutput>(transcript), &terminal);
    auto log = std::make_shared<support::MemoryScreenLog>();
    log->keepFrames = false;
    graph::Session screen(text::TheKeyboard(),
                          {[&terminal, log](text::Keyboard& keyboard) -> std::unique_ptr<graph::Device> {
                              text::TerminalKeyDecoder& decoder = terminal.Decoder();
                              decoder.ExpectReplies(terminal.Now());
                              const std::string attributes = "\x1b[?62;c";
                              decoder.Feed(reinterpret_cast<const unsigned char*>(attributes.data()), attributes.size(),
                                           keyboard, terminal.Now());
                              decoder.DetectionOver();
                              return std::make_unique<support::MemoryScreen>(log);
                          }});
    text::SetExitHook([](int status) { throw support::ProgramEnded{status}; });
    Session s;
    try {
        MainMenu(text::TheKeyboard(), screen);
    } catch (const support::ProgramEnded& e) {
        s.status = e.status;
    }
    s.output = transcript->text;
    s.captions = log->captions;
    s.files = Names(scratch.Path());
    ResetProgram();
    return s;
}

// Where the terminal's bytes come: the user's keys before and after them (the
// first of those after comes well after them).
enum class Place { Menu, CountPrompt, Screen };
const Place Places[] = {Place::Menu, Place::CountPrompt, Place::Screen};

const char* Name(Place p) {
    switch (p) {
        case Place::Menu: return "at the menu";
        case Place::CountPrompt: return "at the first count";
        case Place::Screen: return "on option 4's first screen";
    }
    return "";
}

Session SessionWith(Place place, const std::function<void(TimedTerminal&)>& bytes) {
    TimedTerminal t;
    switch (place) {
        case Place::Menu:
            bytes(t);
            t.Piece("1\r", 400).Piece("5\r", 100).Piece("10\r", 100).Piece("\r", 100);
            break;
        case Place::CountPrompt:
            t.Piece("1\r", 100);
            bytes(t);
            t.Piece("5\r", 400).Piece("10\r", 100).Piece("\r", 100);
            break;
        case Place::Screen:
            t.Piece("4\r", 100);
            bytes(t);
            t.Piece("\r", 400).Piece("\r", 100).Piece("\r", 100).Piece("\r", 100);
            break;
    }
    t.Piece("0\r", 100);
    return Run(t);
}

// The session without them; and with an Escape key typed there instead.
const Session& Without(Place place) {
    static std::vector<Session> sessions;
    if (sessions.empty())
        for (const Place p : Places) sessions.push_back(SessionWith(p, [](TimedTerminal&) {}));
    return sessions[static_cast<std::size_t>(place)];
}
const Session& WithEscape(Place place) {
    static std::vector<Session> sessions;
    if (sessions.empty())
        for (const Place p : Places) sessions.push_back(SessionWith(p, [](TimedTerminal& t) { t.Piece("\x1b", 100); }));
    return sessions[static_cast<std::size_t>(place)];
}

// A mouse report of the older forms (X10 single bytes, or 1005 UTF-8
// characters): ESC [ M and the button, column and row, each with 32 added.
std::string OlderReport(int button, int column, int row, bool utf8) {
    std::string bytes = "\x1b[M";
    for (const int value : {button, column, row}) {
        const int code = value + 32;
        if (!utf8 || code < 0x80) {
            bytes += static_cast<char>(code);
        } else {
            bytes += static_cast<char>(0xc0 | (code >> 6));
            bytes += static_cast<char>(0x80 | (code & 0x3f));
        }
    }
    return bytes;
}

struct Reply {
    const char* name;
    std::string bytes;
    std::string before = "";  // what the terminal has sent earlier, whole
};

// The replies a terminal sends, and sequences of the finals that are keys of
// the program (Up, Right, Home, F1 to F4, Shift-Tab, function keys) with
// parameters no key has; mouse reports, which nothing here asked for (a
// report in UTF-8 characters from a terminal that has sent one before: the
// decoder then awaits the rest of one cut where its first three bytes would
// make a report of single bytes).
const std::vector<Reply> Replies = {
    {"Attributes", "\x1b[?62;22c"},
    {"CursorPosition", "\x1b[12;40R"},
    {"Status", "\x1b[0n"},
    {"TextAreaPixels", "\x1b[4;480;640t"},
    {"DeviceControl", "\x1bP1$r0m\x1b\\"},
    {"OperatingSystemBel", "\x1b]11;rgb:0000/0000/0000\x07"},
    {"OperatingSystemSt", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\"},
    {"Kitty", "\x1b_Gi=31;OK\x1b\\"},
    {"FinalUp", "\x1b[12;40A"},
    {"FinalRight", "\x1b[12;40C"},
    {"FinalHome", "\x1b[12;40H"},
    {"FinalF1", "\x1b[12;40P"},
    {"FinalF4", "\x1b[12;40S"},
    {"FinalShiftTab", "\x1b[12;40Z"},
    {"FinalTilde", "\x1b[5;40~"},
    {"MouseSgr", "\x1b[<35;51;10M"},
    {"MouseX10", OlderReport(35, 51, 10, false)},
    {"MouseX10HighColumn", OlderReport(35, 170, 100, false)},
    {"MouseUtf8", OlderReport(35, 300, 11, true), OlderReport(35, 1000, 200, true)},
};

// The pauses between the pieces: none (reads one after another), shorter
// than the decoder's wait, and longer.
constexpr int Gaps[] = {0, 50, 100, 500};

// Cut in two at every byte, and in pieces of one byte after the introducer,
// with each gap between the pieces.
TEST(RepliesInPieces, TakeNoKeyWhereTheProgramWaits) {
    for (const Place place : Places) {
        ASSERT_EQ(Without(place).status, 0) << Name(place);
        ASSERT_TRUE(Without(place).files.empty()) << Name(place);
    }
    // Option 4's four screens; an Escape leaves them, as it leaves option 1.
    ASSERT_EQ(Without(Place::Screen).captions.size(), 4u);
    ASSERT_EQ(WithEscape(Place::Screen).captions.size(), 1u);
    ASSERT_NE(WithEscape(Place::CountPrompt), Without(Place::CountPrompt));
    for (const Reply& r : Replies)
        for (const Place place : Places)
            for (const int gapMs : Gaps) {
                for (std::size_t cut = 1; cut < r.bytes.size(); ++cut) {
                    const Session got = SessionWith(place, [&](TimedTerminal& t) {
                        if (!r.before.empty()) t.Piece(r.before, 100);
                        t.Pieces(r.bytes, {cut}, gapMs, 100);
                    });
                    // An ESC alone until the decoder's wait has passed is the Escape key.
                    const bool escapeKey = cut == 1 && gapMs >= 30;
                    EXPECT_EQ(got, escapeKey ? WithEscape(place) : Without(place))
                        << r.name << " " << Name(place) << ", cut after " << cut << ", " << gapMs << " ms";
                }
                std::vector<std::size_t> cuts;
                for (std::size_t cut = 2; cut < r.bytes.size(); ++cut) cuts.push_back(cut);
                const Session got = SessionWith(place, [&](TimedTerminal& t) {
                    if (!r.before.empty()) t.Piece(r.before, 100);
                    t.Pieces(r.bytes, cuts, gapMs, 100);
                });
                EXPECT_EQ(got, Without(place)) << r.name << " " << Name(place) << ", byte by byte, " << gapMs << " ms";
            }
}

// Mouse reports of the older forms as a terminal sends them while the mouse
// moves, where no mouse reporting was asked for: over every column of a row
// and every row of a column (X10 to 223, UTF-8 to 2015), in one read.
TEST(RepliesInPieces, OlderMouseReportsTakeNoKey) {
    for (const bool utf8 : {false, true})
        for (const int line : {1, 11, 51, 100, 170, 223}) {
            std::string byRow, byColumn;
            for (int across = 1; across <= (utf8 ? 2015 : 223); ++across) {
                byRow += OlderReport(35, across, line, utf8);
                byColumn += OlderReport(35, line, across, utf8);
            }
            for (const Place place : Places)
                for (const std::string* bytes : {&byRow, &byColumn}) {
                    const Session got = SessionWith(place, [&](TimedTerminal& t) { t.Piece(*bytes, 100); });
                    EXPECT_EQ(got, Without(place))
                        << (utf8 ? "UTF-8 " : "X10 ") << (bytes == &byRow ? "row " : "column ") << line << " "
                        << Name(place);
                }
        }
}

}  // namespace
