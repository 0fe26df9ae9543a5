// The pause between screens and the opening of the graphics screen with its two
// image frames: what the demonstrations' lesson calls, and the menu before
// every graphics option.
#pragma once

// Throws away every key typed ahead (an Escape among them ends reads, the way
// back to the menu), then waits for a line ended by Enter.
void WaitForEnter();

// Opens the graphics screen and draws the two box outlines, or stops the
// program with the graphics error message and exit status 1.
void OpenGraphics();

// The two box outlines of the graphics screen.
void DrawFrames();
