// Option 1's sound: the lab's curves over one window (the true signal, the
// samples held, the rebuild in effect), each heard for about a second as the
// window repeated 220 times a second, one after the other: H at option 1's
// picture plays them, and the export writes them as WAV files.
#pragma once

#include <string>

#include "demos/sampling_lab.h"
#include "sound/synthesis.h"

// The lab's curves at the window's 200 places x = k / 200: SignalAt, HeldAt
// and RebuiltAt (the kind in effect).
sound::WindowTables LabWindowTables(const Lab& lab);
// Their parts, at their common loudness (sound::Parts).
sound::PartsPcm LabSoundParts(const Lab& lab);

// The caption's words while the parts play.
inline constexpr const char* HearingMessage = "Playing: the signal, the samples held, the rebuild";

// Starts the lab's parts on the program's speaker (speaker::TheSpeaker), one
// after the other, and returns at once with the caption's words:
// HearingMessage, or where nothing can be heard the speaker's
// (speaker::NoSoundDevice). Called again while they play (H pressed again),
// it starts them again from the signal, for the values now on view.
std::string Hear(const Lab& lab);
// Ends the sound at once; nothing where none plays. Any key at the picture
// other than H does this.
void StopHearing();
// Whether the parts Hear started are still to be heard.
bool Hearing();
