// The files of an export: their names, their text, and their writing into
// the directory (each under a temporary name first, all put in place at the end).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/screen.h"
#include "export/export.h"

namespace lesson_export {

// The screens of one run of a graphics option, in the order shown.
struct ScreenSet {
    char option = '2';
    std::string stem;        // "option2", or with the values: "option2-periods3"
    std::string valuesName;  // "periods3", empty for the starting values
    std::vector<graph::Frame> frames;
    std::vector<std::string> captions;
    std::vector<graph::ScreenInfo> infos;  // what each screen is, which its caption was written from
};

// Every set the request asks for, run through the lesson on `keyboard`, which
// is reset (Keyboard::Reset) before and after each demonstration.
std::vector<ScreenSet> RunScreens(const Request& request, text::Keyboard& keyboard);

// Option 1 at one count pair and one set of values: its lists, its picture
// and its three sounds.
struct LabSet {
    CountPair pair;
    LabValues values;
    std::string stem;        // "option1-5-10", or with the values: "option1-5-10-frequency5-phase90-periodic"
    std::string valuesName;  // "frequency5-phase90-periodic", empty for the first values
    std::string caption;     // its picture's, as option 1 shows it
};

// Each count pair at the first values and, after it, at those --set gave.
std::vector<LabSet> LabSets(const Request& request);

// The set's picture as option 1 draws it beside its lists (on a screen of the
// export's own).
graph::Frame LabPicture(const LabSet& set);

// The sounds of a set, in the order heard.
enum class LabPart : std::uint8_t { Signal, Held, Rebuilt };
inline constexpr LabPart LabParts[] = {LabPart::Signal, LabPart::Held, LabPart::Rebuilt};

// A number of half steps as the caption writes it: 3 is "1.5", -1 is "-0.5".
std::string HalvesText(int halves);

// "option2-screen1.png"; "option1-5-10.csv", "option1-5-10.png",
// "option1-5-10-signal.wav" (-held, -rebuilt).
std::string ScreenFileName(const ScreenSet& set, int screen);
std::string ListsFileName(const LabSet& set);
std::string PictureFileName(const LabSet& set);
std::string SoundFileName(const LabSet& set, LabPart part);

// Option 1's three lists for the set: a header row, then row n holding the
// sample n (empty past the last sample), the true signal at intermediate
// point n and the value rebuilt there, as option 1 prints them (at the first
// values, the lists it prints).
std::string ListsCsv(const LabSet& set);
// The set's sounds (demos/sampling_sound.h), a WAV file each.
std::vector<std::vector<std::uint8_t>> SoundFiles(const LabSet& set);
std::string IndexHtml(const std::vector<ScreenSet>& sets, const std::vector<LabSet>& labs);
std::string IndexMarkdown(const std::vector<ScreenSet>& sets, const std::vector<LabSet>& labs);

// Creates the directory where missing (not its parents) and writes every
// file; false, with `why` the one line that says what failed, and the
// directory as it was, otherwise (Export).
bool WriteExport(const Request& request, const std::vector<ScreenSet>& sets, const std::vector<LabSet>& labs,
                 std::string& why);

}  // namespace lesson_export
