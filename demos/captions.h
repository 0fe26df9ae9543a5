// What each graphics screen of the demonstrations is, as data for the screen
// devices, and the caption they show outside the frame (a window's title, a
// line beside the picture), written from that data: the option's name,
// "screen k of N", the values, what the two images show and the keys.
#pragma once

#include <string>
#include <string_view>

#include "demos/parameters.h"
#include "graph/screen_info.h"

// The number of screens of a demonstration.
int ScreenCount(Demonstration demonstration);

// Its screen k (from 1) at the values of the run: the values with their
// names, ranges and keys, and where they act from on a screen they do not
// change; `colours`, where not empty, names the colours the screen is shown
// in ("Grey colours").
graph::ScreenInfo ScreenInfoOf(Demonstration demonstration, int screen, LessonValues values,
                               std::string_view colours = {});

// The caption of a demonstration's screen, every word of it from `info`:
// "Phase Contrast - screen 1 of 4: 2i added (the constant acts from screen
// 3): <what it shows>. [<colours>. ]Left/Right: the added constant, Home:
// first values. Enter: next, Esc: back to the menu".
std::string CaptionText(const graph::ScreenInfo& info);
// CaptionText(ScreenInfoOf(...)).
std::string CaptionText(Demonstration demonstration, int screen, LessonValues values, std::string_view colours = {});
