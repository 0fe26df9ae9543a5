// What a graphics screen of a demonstration is, as data: which screen of
// which demonstration, what it shows, the values it was computed with, their
// ranges and the keys that change them. The caption is written from it
// (demos/captions.cpp), and a device that offers the values as controls of
// its own (the page's buttons) makes them from it, never from the caption.
#pragma once

#include <string>
#include <vector>

namespace graph {

// One value the student changes with keys. The keys are named as the caption
// names them: "Left", "Right", "Up", "Down".
struct ScreenValue {
    std::string name;             // what it is: "periods", "the added constant", "stop or pass"
    std::string shown;            // as the caption says it: "3 periods", "2i added", "stop"
    int number = 0;               // the value as the lesson keeps it (the constant in half steps)
    int lowest = 0, highest = 0;  // the numbers it may take, ends included
    std::string keys;             // the pair as the caption names it: "Left/Right", "Up/Down"
    std::string less, more;       // the key that takes it a step down, and up
    bool operator==(const ScreenValue&) const = default;
};

// A screen of a demonstration; with no name and no screen (screen 0 of 0) a
// screen that is none of theirs (option 1's picture, a message in the
// caption's place), with no values.
struct ScreenInfo {
    std::string name;                 // the demonstration's: "Phase Contrast"
    int screen = 0, screens = 0;      // screen k (from 1) of N
    std::vector<ScreenValue> values;  // in the order the caption gives them
    std::string home;                 // the key back to the first values ("Home")
    // On a screen the values do not change: what of them acts later ("the
    // constant") and the screen it acts from; 0 where they act on this one.
    std::string actor;
    int actsFrom = 0;
    std::string shows;    // what the two images show
    std::string colours;  // the colours it is shown in, named ("Grey colours"); empty for the standard ones
    std::string keys;     // the keys that go on from it: "Enter: next, Esc: back to the menu"
    bool operator==(const ScreenInfo&) const = default;
};

// The info as one JSON object, its members named as the fields are (a value
// an object of its own in "values"), for a device that hands it on to a
// script (the page's canvas). Its texts are UTF-8, written as they are, but
// for the quote, the backslash and control characters.
std::string ScreenInfoJson(const ScreenInfo& info);

}  // namespace graph
