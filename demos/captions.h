// What each graphics screen of the demonstrations shows, said outside the
// frame by the screen device (a window's title, a line beside the picture):
// the option's name, "screen k of N", what the two images show and the keys.
#pragma once

#include <string>
#include <string_view>

#include "demos/parameters.h"

// The number of screens of a demonstration, and the caption of its screen k
// (from 1) at the values of the run; `colours`, where not empty, names the
// colours the screen is shown in ("Grey colours"), said before the keys. On a
// screen the values do not change, the values are followed by the screen
// they act from: "2i added (the constant acts from screen 3): ...".
int ScreenCount(Demonstration demonstration);
std::string CaptionText(Demonstration demonstration, int screen, LessonValues values, std::string_view colours = {});
