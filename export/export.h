// The lesson kept as files: every graphics screen as a PNG image, an index
// page (HTML and Markdown) showing them in order with their captions, and
// option 1's lists as CSV, its picture as a PNG image and its three sounds as
// WAV files, written without any window, terminal or sound device.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "demos/parameters.h"
#include "demos/sampling_lab.h"

namespace text {
class Keyboard;
}

namespace lesson_export {

// Option 1's two counts: samples, intermediate values (1 <= S <= I <= 200).
struct CountPair {
    int samples = 0;
    int intermediate = 0;
    bool operator==(const CountPair&) const = default;
};

// The pairs exported when none are given.
std::vector<CountPair> DefaultCounts();

// Option 1's values besides the first ones, for every count pair: the
// signal's periods across the window, its phase in steps of 15 degrees and
// the rebuild (those not given as at the first values: 1 period, 0 degrees,
// the sinc sum).
struct LabCase {
    std::int16_t periods = 1;
    std::int16_t phaseStep = 0;
    LabRebuild kind = LabRebuild::Sum;
    bool operator==(const LabCase&) const = default;
};

// What to export: the screens of options 2 to 5 at their starting values
// always; besides, for each demonstration given values, its screens at those.
struct Request {
    std::string directory;
    std::vector<CountPair> counts = DefaultCounts();
    std::optional<LessonValues> sampling;  // options 2 and 3: the periods
    std::optional<LessonValues> phase;     // option 4: the added constant, in half steps
    std::optional<LessonValues> filter;    // option 5: the block's half-width and the mask
    std::optional<LabCase> lab;            // option 1: its values besides the first ones
};

// One line of the usage text per value --set takes.
constexpr const char* SetUsage =
    "  --set periods=M    also options 2 and 3 with M periods (1 to 7)\n"
    "  --set constant=C   also option 4 with C added (-4 to 4 in steps of 0.5)\n"
    "  --set block=B      also option 5 with a B x B block (0, 2, 4 ... 14)\n"
    "  --set mask=K       also option 5 with the mask K (stop or pass)\n"
    "  --set frequency=F  also option 1 with F periods across the window (1 to 20)\n"
    "  --set phase=P      also option 1 at a phase of P degrees (0, 15 ... 345)\n"
    "  --set rebuild=R    also option 1 rebuilt by R: sum (the sinc sum) or periodic\n";

// Takes "NAME=VALUE" into the request; false, with `why` the one line to say
// (without the program's name), when the name or the value is not one of these.
bool TakeSetting(const std::string& setting, Request& request, std::string& why);
// Takes "S/I[,S/I...]" as the count pairs; false, with `why`, otherwise.
bool TakeCounts(const std::string& text, Request& request, std::string& why);

// Writes the export; 0 when every file is in place, else 1 with one line on
// standard error and the directory as it was (the files there before byte for
// byte, none of this export's, the directory gone where the export made it).
// SIGINT, SIGTERM, SIGHUP and SIGQUIT leave it so too before they end the
// program; stale temporary files of exports killed there are removed. The
// lesson runs on `keyboard`, fed an Enter at every pause by the export itself.
int Export(const Request& request, text::Keyboard& keyboard);

}  // namespace lesson_export
