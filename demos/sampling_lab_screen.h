// Option 1's picture as the lab of the sampling theorem. While the picture is
// shown beside the lists and option 1 waits for its Enter, the keys typed
// there change the lab's values (demos/sampling_lab.h), and the picture, its
// caption and what the devices are told of the screen are drawn anew for
// them; the lists printed stay as they are. Keys from a pipe or a file are
// never offered (text::TakeKeys), so what option 1 writes there is the same
// as ever.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "demos/sampling_lab.h"
#include "demos/screen_keys.h"
#include "graph/screen_info.h"

class SamplingLabScreen {
public:
    // The counts typed make the first values (FirstLabValues); `keyboard` is
    // the console's, on whose clock an S held down is told from one typed
    // again.
    SamplingLabScreen(text::Keyboard& keyboard, std::int16_t samples, std::int16_t points);
    SamplingLabScreen(const SamplingLabScreen&) = delete;
    SamplingLabScreen& operator=(const SamplingLabScreen&) = delete;

    // The picture of the values on view drawn on the open screen
    // (DrawSamplingPicture of their lab), with its caption and info
    // (graph::SetCaption).
    void Draw();

    // Option 1's pause: the line up to the Enter is read (text::SkipLine)
    // while the keys typed into it are taken here, as TakeKey says; the
    // sound still playing at the end is stopped.
    void SkipLine();

    // One typed key (a text::KeyTaker). Left and Right (or '-' and '+') step
    // the samples (1 to the points), Up and Down the periods (1 to 20),
    // PageUp and PageDown the phase by 15 degrees round the circle (PageDown
    // at 0 is 345), Home gives the first values back, R (or r) switches the
    // rebuild's kind, N (or n) takes the next named case (LabPresets, the
    // first again after the last; Home starts them again). A key past the end
    // of a range rings the bell and changes nothing. H (or h) plays the lab
    // on view (Hear, demos/sampling_sound.h; again from its start where it
    // plays), the caption saying so; any other key while it plays stops it
    // (StopHearing) and gives the caption back. S saves the picture
    // (fourier-tutor-1-1.png, as the graphics screens do, once for an S held
    // down), P shows it in the next set of colours, Tab and Shift-Tab walk
    // the readout. The last key of a burst (`more` false) draws the picture
    // once, for the values the burst leaves; other keys join the line.
    bool TakeKey(std::uint8_t code, bool extended, bool more);

    const LabValues& Values() const { return values_; }
    const LabValues& FirstValues() const { return first_; }
    // The lab of the picture on view, and its caption and info as drawn.
    const Lab& OnView() const { return lab_; }
    const std::string& Caption() const { return caption_; }
    const graph::ScreenInfo& Info() const { return info_; }
    // For tests: how often the picture has been drawn.
    int Draws() const { return draws_; }

private:
    bool TakeScreenKey(std::uint8_t code, bool extended);
    bool TakeValueKey(std::uint8_t code, bool extended);
    // At the last key of a burst: the picture drawn anew where the values
    // changed, the caption again where only the colours did, then the save
    // and the sound asked for.
    void EndOfBurst();
    // The caption and info for the values on view, given to the devices
    // where they changed (or where `again`, in place of a message).
    void Describe(bool again);

    text::Keyboard& keyboard_;
    LabValues first_;
    LabValues values_;
    Lab lab_;
    int preset_ = -1;  // the case N took last (an index into LabPresets), -1 for none
    std::string caption_;
    graph::ScreenInfo info_;
    int draws_ = 0;
    bool saveAsked_ = false, hearAsked_ = false;
    bool hearingSaid_ = false;  // the caption's place says the sound plays
    bool captionBack_ = false;  // a key of the burst ends the sound's words
    screen_keys::SaveKeyRepeat saveKey_;
};

// The caption of the lab, in the colours named (empty: the standard ones). At
// the first values option 1's own (SamplingCaption), the colours' name after
// it; elsewhere the values, what is seen, the largest error and the keys:
// "8 samples, 200 points, 5 periods, 0 deg, sinc sum: aliased: 5 periods
// sampled 8 times look like 3; largest error 1.234 at point 17.
// Left/Right: samples, Up/Down: periods, PgUp/PgDn: phase, R: rebuild, N:
// next case, H: hear, Home: first values". Samples that do not divide the
// points say how many are taken ("6 samples (10 taken)"); the periodic sum
// asked where it is not offered says why, beside the sinc sum in its place.
std::string LabCaption(const Lab& lab, const LabValues& first, std::string_view colours);

// What the screen is, as data: option 1, its one screen, the samples, the
// periods and the phase with their ranges and keys, Home, what is seen, the
// colours, the named cases with N and the case N took last (`preset`), and
// the actions: R, the rebuild (where the periodic sum is not offered, why),
// and H, the sound.
graph::ScreenInfo LabScreenInfo(const Lab& lab, int preset, std::string_view colours);
