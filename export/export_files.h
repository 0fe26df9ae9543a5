// The files of an export: their names, their text, and their writing into
// the directory (each under a temporary name first, all put in place at the end).
#pragma once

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

// A number of half steps as the caption writes it: 3 is "1.5", -1 is "-0.5".
std::string HalvesText(int halves);

// "option2-screen1.png"; "option1-5-10.csv".
std::string ScreenFileName(const ScreenSet& set, int screen);
std::string ListsFileName(CountPair pair);

// Option 1's three lists for the pair: a header row, then row n holding the
// sample n (empty past the last sample), the true sine at intermediate point
// n and the value retrieved there, as option 1 prints them.
std::string ListsCsv(CountPair pair);
std::string IndexHtml(const Request& request, const std::vector<ScreenSet>& sets);
std::string IndexMarkdown(const Request& request, const std::vector<ScreenSet>& sets);

// Creates the directory where missing (not its parents) and writes every
// file; false, with `why` the one line that says what failed, and the
// directory as it was, otherwise (Export).
bool WriteExport(const Request& request, const std::vector<ScreenSet>& sets, std::string& why);

}  // namespace lesson_export
