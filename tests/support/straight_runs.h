// What the program draws, run in the test's own process on the memory screen:
// the screens of a graphics option as a straight run draws them (from given
// values, Enter at every pause), and option 1's picture beside its lists,
// also after keys typed at it.
// What the end-to-end tests hold each device's picture to.
#pragma once

#include <string>
#include <vector>

#include "demos/parameters.h"
#include "graph/screen.h"

namespace support {

struct OptionScreens {
    std::vector<graph::Frame> frames;      // one per screen, the first screen first
    std::vector<std::string> captions;     // the caption of each
    std::vector<graph::Readout> readouts;  // what each was drawn from
};

// Option '2' ... '5' run from `values`, as the menu runs it from its starting
// values; the detection is reset afterwards, no device installed.
OptionScreens StraightRun(char option, LessonValues values);
// The same from the option's starting values.
OptionScreens StraightRun(char option);

// Option 1 chosen at the menu for the counts, its lists followed by the
// Enter: what the memory screen was shown beside the text (the one frame of
// its picture, with its caption and readout); the detection is reset
// afterwards.
OptionScreens SamplingPictureRun(int samples, int points);

// Option 1's picture beside its lists, as the program draws it for the counts
// after the keys typed at it, each when the picture before it is on view
// (named as AddKeyNamed takes them): its frame, the texts drawn on it and its
// caption; the detection is reset afterwards, no device installed.
struct OptionOnePicture {
    graph::Frame frame;
    std::vector<graph::Text> texts;
    std::string caption;
};
OptionOnePicture OptionOneAfter(int samples, int points, const std::vector<std::string>& keys = {});

}  // namespace support
