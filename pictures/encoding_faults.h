// Faults put into the terminal's picture encodings, for tests that show a
// failing encoding never leaves the terminal broken: a picture that cannot be
// encoded is shown in the next form that can show it, or the program ends with
// the run-time error report, the terminal restored either way. The program
// itself never sets one; with none set the encodings run as they always do.
#pragma once

namespace screens::encoding_faults {

enum Fault : unsigned {
    None = 0,
    KittyStream = 1u << 0,  // the kitty image's deflate stream gets no room for its output, and fails
    Kitty = 1u << 1,        // the kitty encoding throws as it starts
    Sixel = 1u << 2,        // the sixel encoding throws as it starts
    TextCells = 1u << 3,    // the text-cell encoding throws as it starts
};

// Sets the faults (an or of Fault values; None for none). The first `spared`
// encodings that would fail succeed, so that a fault can strike a later screen.
void Inject(unsigned faults, int spared = 0);

// Called by an encoding where its fault strikes: true when the fault is set
// and no longer spared.
bool Strikes(Fault fault);

}  // namespace screens::encoding_faults
