/*
 * Evaluates the lab's three curves at evenly spaced places, turns the tables into parts and plays
 * those in sequence. Starting, stopping and asking all go to the one shared speaker, so nothing
 * about the playing is kept here.
 */
#include "demos/sampling_sound.h"

#include <cstddef>

#include "speaker/speaker.h"

sound::WindowTables LabWindowTables(const Lab& lab) {
    sound::WindowTables tables{sound::Table{}, sound::Table{}, sound::Table{}};
    for (int k = 0; k < sound::WindowPoints; ++k) {
        // x stops short of 1 (199 / 200 = 0.995), because the repeated window goes on at 0.
        const Extended x = Extended(k) / sound::WindowPoints;
        const auto at = static_cast<std::size_t>(k);
        (*tables.signal)[at] = static_cast<double>(SignalAt(lab.values, x));
        (*tables.held)[at] = static_cast<double>(HeldAt(lab, x));
        (*tables.rebuilt)[at] = static_cast<double>(RebuiltAt(lab, x));
    }
    return tables;
}

sound::PartsPcm LabSoundParts(const Lab& lab) { return sound::Parts(LabWindowTables(lab)); }

std::string Hear(const Lab& lab) {
    const speaker::Played played = speaker::TheSpeaker().Play(sound::InSequence(LabSoundParts(lab)));
    return played.heard ? HearingMessage : played.message;
}

void StopHearing() { speaker::TheSpeaker().Stop(); }

bool Hearing() { return speaker::TheSpeaker().Playing(); }
