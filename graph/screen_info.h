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
// names them: "Left", "Right", "Up", "Down", "PageUp", "PageDown".
struct ScreenValue {
    std::string name;             // what it is: "periods", "the added constant", "stop or pass"
    std::string shown;            // as the caption says it: "3 periods", "2i added", "stop"
    int number = 0;               // the value as the lesson keeps it (the constant in half steps)
    int lowest = 0, highest = 0;  // the numbers it may take, ends included
    std::string keys;             // the pair as the caption names it: "Left/Right", "Up/Down"
    std::string less, more;       // the key that takes it a step down, and up
    bool operator==(const ScreenValue&) const = default;
};

// A key of the screen's that does one thing, not a step of a value (option 1's
// R, the rebuild switched, and H, the sound heard). A key is named as the
// caption names it: one character ("R") or a key's name, as a value's are.
struct ScreenAction {
    std::string name;       // what it does, as a button says it: "Rebuild", "Hear"
    std::string shown;      // what it is now, as the caption says it: "sinc sum"; empty for none
    std::string key;        // "R", "H"
    std::string unoffered;  // where it does nothing here, why, in a few words; empty where it acts
    bool operator==(const ScreenAction&) const = default;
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
    // Named cases the values are set to at once (option 1's: "well sampled",
    // ...), in the order presetKey goes through them. `preset` is the one it
    // went to last (-1 before the first): the key goes to preset + 1, from the
    // last case (and from -1) to the first. None, and no key, elsewhere.
    std::vector<std::string> presets;
    std::string presetKey;  // "N"
    int preset = -1;
    std::vector<ScreenAction> actions;  // in the order the caption gives them
    bool operator==(const ScreenInfo&) const = default;
};

// The info as one JSON object, its members named as the fields are (a value
// an object of its own in "values"), for a device that hands it on to a
// script (the page's canvas). Its texts are UTF-8, written as they are, but
// for the quote, the backslash and control characters.
std::string ScreenInfoJson(const ScreenInfo& info);

}  // namespace graph
