// The terminal control sequences the program writes, named once: the console
// uses them on its terminal, the terminal picture device and its encodings on
// theirs.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The cursor to the top-left corner, and the whole screen cleared.
inline constexpr std::string_view CursorHome = "\x1b[H";
inline constexpr std::string_view EraseScreen = "\x1b[2J";
// Erasing from the cursor to the end of the screen, and of the line.
inline constexpr std::string_view EraseBelow = "\x1b[J";
inline constexpr std::string_view EraseLineRight = "\x1b[K";
// All colours and attributes back to the terminal's own.
inline constexpr std::string_view ResetAttributes = "\x1b[0m";

// The terminal's title: the one it had saved on its title stack (window and
// icon title) and the program's own set; then the saved one taken back.
inline constexpr std::string_view TakeTitle = "\x1b[22;0t\x1b]0;fourier-tutor\x07";
inline constexpr std::string_view GiveTitleBack = "\x1b[23;0t";
// The program's title alone, the saved one left on the stack.
inline constexpr std::string_view ProgramTitle = "\x1b]0;fourier-tutor\x07";
// The same ended by the string terminator, with no bell character that a
// terminal could ring where it has not taken the strings before it whole
// (sent among the graphics queries).
inline constexpr std::string_view QuietProgramTitle = "\x1b]0;fourier-tutor\x1b\\";

// The alternate screen, which keeps the text screen as it was underneath, and
// the cursor hidden and shown.
inline constexpr std::string_view EnterAlternateScreen = "\x1b[?1049h";
inline constexpr std::string_view LeaveAlternateScreen = "\x1b[?1049l";
inline constexpr std::string_view HideCursor = "\x1b[?25l";
inline constexpr std::string_view ShowCursor = "\x1b[?25h";

// Reports of the mouse, in the SGR form, whenever it moves or a button goes
// down or up; and no more reports.
inline constexpr std::string_view ReportMouse = "\x1b[?1003h\x1b[?1006h";
inline constexpr std::string_view StopMouseReports = "\x1b[?1003l\x1b[?1006l";

// The ends of the strings that carry pictures: a sixel image is a device
// control string, a kitty graphics command an application program command.
inline constexpr std::string_view DeviceControlString = "\x1bP";
inline constexpr std::string_view KittyGraphicsCommand = "\x1b_G";
inline constexpr std::string_view StringTerminator = "\x1b\\";

// The id that the kitty graphics protocol's query carries and its reply repeats.
inline constexpr std::string_view KittyQueryId = "31";

namespace parts {

// The characters of the parts one after the other, made at compile time.
template <const std::string_view&... Parts>
inline constexpr auto Characters = [] {
    std::array<char, (Parts.size() + ...)> all{};
    std::size_t at = 0;
    for (const std::string_view part : {Parts...})
        for (const char c : part) all[at++] = c;
    return all;
}();
template <const std::string_view&... Parts>
inline constexpr std::string_view Joined{Characters<Parts...>.data(), Characters<Parts...>.size()};

// Around the id: in the query, and at the start of the reply's command string.
inline constexpr std::string_view KittyQueryBefore = "\x1b_Gi=";
inline constexpr std::string_view KittyQueryAfter = ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
inline constexpr std::string_view KittyReplyBefore = "Gi=";

}  // namespace parts

// The questions to the terminal, each answered by a reply: the kitty graphics
// protocol's query (OK where it is understood), the text area's size in pixels,
// and the primary device attributes, which every terminal answers.
inline constexpr std::string_view QueryKittyGraphics =
    parts::Joined<parts::KittyQueryBefore, KittyQueryId, parts::KittyQueryAfter>;
inline constexpr std::string_view QueryTextAreaPixels = "\x1b[14t";
inline constexpr std::string_view QueryDeviceAttributes = "\x1b[c";
// How the reply to the kitty graphics query begins, as a command string
// (after its introducer): the command and the query's id.
inline constexpr std::string_view KittyQueryReply = parts::Joined<parts::KittyReplyBefore, KittyQueryId>;

// A number as the decimal parameter of a sequence.
inline void AppendNumber(std::string& out, int value) {
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.append(buf, end);
}

// The cursor to a cell, both counted from 1.
inline void AppendCursorTo(std::string& out, int row, int column) {
    out += "\x1b[";
    AppendNumber(out, row);
    out += ';';
    AppendNumber(out, column);
    out += 'H';
}

// The cursor to the start of its line, then up by `rows` rows (at least 1;
// the terminal stops it at the top row).
inline void AppendCursorUpToLineStart(std::string& out, int rows) {
    out += "\r\x1b[";
    AppendNumber(out, rows);
    out += 'A';
}

// Colours and attributes: a selection of graphic rendition holds parameters
// separated by ';' (0 resets; 38 and 48 begin a foreground and a background
// colour, given directly as 2;r;g;b or from the 256-colour set as 5;n).
inline constexpr std::string_view ResetParameter = "0";
inline constexpr std::string_view ForegroundParameter = "38;";
inline constexpr std::string_view BackgroundParameter = "48;";
inline std::string DirectColour(int r, int g, int b) {
    std::string out = "2;";
    AppendNumber(out, r);
    out += ';';
    AppendNumber(out, g);
    out += ';';
    AppendNumber(out, b);
    return out;
}
inline std::string IndexedColour(int index) {
    std::string out = "5;";
    AppendNumber(out, index);
    return out;
}
inline std::string SelectGraphicRendition(std::string_view parameters) {
    std::string out = "\x1b[";
    out += parameters;
    out += 'm';
    return out;
}

}  // namespace text
