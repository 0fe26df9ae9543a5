#include "demos/sampling_lab_screen.h"

#include <utility>

#include "common/fixed_text.h"
#include "demos/sampling_picture.h"
#include "demos/sampling_sound.h"
#include "graph/screen.h"
#include "text/console.h"
#include "text/keyboard.h"

namespace {

using screen_keys::ValueKey;

// Every caption away from the first values ends with the keys (plain ASCII,
// as every caption); a message in the caption's place ends with them too.
constexpr std::string_view LabKeys =
    "Left/Right: samples, Up/Down: periods, PgUp/PgDn: phase, R: rebuild, "
    "N: next case, H: hear, Home: first values";

// The stem of the picture's file, as the graphics screens name theirs:
// option 1, its one screen.
constexpr const char* SavedStem = "fourier-tutor-1-1";

std::string Counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string SamplesShown(const Lab& lab) {
    std::string shown = Counted(lab.values.samples, "sample", "samples");
    const int taken = lab.lists.lastSample + 1;
    if (taken != lab.values.samples) shown += " (" + std::to_string(taken) + " taken)";
    return shown;
}

std::string PeriodsShown(const Lab& lab) { return Counted(lab.values.periods, "period", "periods"); }

std::string PhaseShown(const Lab& lab) { return std::to_string(lab.values.phaseStep * LabPhaseStepDegrees) + " deg"; }

// The rebuild in effect, and where the periodic sum is asked for but not
// offered, why the sinc sum stands in for it.
std::string RebuildShown(const Lab& lab) {
    if (lab.rebuilt == LabRebuild::Periodic) return "periodic sum";
    const LabOffer offer = PeriodicOffer(lab.values);
    if (lab.values.kind == LabRebuild::Periodic && !offer.offered)
        return "sinc sum (" + std::string(offer.reason) + ")";
    return "sinc sum";
}

// What is seen, and the largest error as option 1's caption gives it (3
// decimals, the point counted from 1).
std::string Seen(const Lab& lab) {
    return SceneSentence(SceneOf(lab)) + "; largest error " + FixedText(lab.largest.error, 1, 3) + " at point " +
           std::to_string(lab.largest.point + 1);
}

bool IsKey(std::uint8_t code, bool extended, char upper) {
    return !extended && (code == static_cast<std::uint8_t>(upper) || code == static_cast<std::uint8_t>(upper + 32));
}

}  // namespace

std::string LabCaption(const Lab& lab, const LabValues& first, std::string_view colours) {
    const std::string named = colours.empty() ? std::string() : ". " + std::string(colours);
    if (lab.values == first) return SamplingCaption(lab.lists) + named;
    return SamplesShown(lab) + ", " + Counted(lab.values.points, "point", "points") + ", " + PeriodsShown(lab) + ", " +
           PhaseShown(lab) + ", " + RebuildShown(lab) + ": " + Seen(lab) + named + ". " + std::string(LabKeys);
}

graph::ScreenInfo LabScreenInfo(const Lab& lab, int preset, std::string_view colours) {
    const LabValues& v = lab.values;
    graph::ScreenInfo info;
    info.name = "Sampling Theorem";
    info.screen = 1;
    info.screens = 1;
    info.values = {
        {"samples", SamplesShown(lab), v.samples, 1, v.points, "Left/Right", "Left", "Right"},
        {"periods", PeriodsShown(lab), v.periods, 1, LabMaxPeriods, "Up/Down", "Down", "Up"},
        {"phase", PhaseShown(lab), v.phaseStep, 0, LabPhaseSteps - 1, "PageUp/PageDown", "PageDown", "PageUp"},
    };
    info.home = "Home";
    info.shows = RebuildShown(lab) + ": " + Seen(lab);
    info.colours = colours;
    info.keys = "Enter or Esc: back to the menu";
    const LabOffer offer = PeriodicOffer(v);
    info.actions = {
        {"Rebuild", lab.rebuilt == LabRebuild::Periodic ? "periodic sum" : "sinc sum", "R",
         offer.offered ? std::string() : std::string(offer.reason)},
        {"Hear", "", "H", ""},
    };
    for (const LabPreset& p : LabPresets()) info.presets.emplace_back(p.name);
    info.presetKey = "N";
    info.preset = preset;
    return info;
}

SamplingLabScreen::SamplingLabScreen(text::Keyboard& keyboard, std::int16_t samples, std::int16_t points)
    : keyboard_(keyboard), first_(FirstLabValues(samples, points)), values_(first_) {}

void SamplingLabScreen::Draw() {
    lab_ = ComputeLab(values_);
    DrawSamplingPicture(lab_, first_);
    ++draws_;
    Describe(true);
}

void SamplingLabScreen::SkipLine() {
    {
        const screen_keys::TakingKeys taking(
            [this](std::uint8_t code, bool extended, bool more) { return TakeKey(code, extended, more); });
        text::SkipLine();
    }
    StopHearing();
}

bool SamplingLabScreen::TakeKey(std::uint8_t code, bool extended, bool more) {
    if (!IsKey(code, extended, 'H')) {
        if (Hearing()) StopHearing();
        captionBack_ = captionBack_ || hearingSaid_;
    }
    if (!screen_keys::SavesScreen(code, extended)) saveKey_.Forget();  // an S after it is typed anew
    const bool taken = TakeScreenKey(code, extended) || TakeValueKey(code, extended);
    // Keys waiting behind this one are taken first (nothing is shown while
    // keys wait): the picture is drawn once, for the values they leave.
    if (!more) EndOfBurst();
    return taken;
}

bool SamplingLabScreen::TakeScreenKey(std::uint8_t code, bool extended) {
    if (screen_keys::ChoosesCell(code, extended) || screen_keys::ChangesColours(code, extended)) return true;
    if (screen_keys::SavesScreen(code, extended)) {
        if (!saveKey_.Repeats(code, keyboard_.Now())) saveAsked_ = true;
        return true;
    }
    if (IsKey(code, extended, 'H')) {
        hearAsked_ = true;
        return true;
    }
    return false;
}

bool SamplingLabScreen::TakeValueKey(std::uint8_t code, bool extended) {
    LabValues next = values_;
    int preset = preset_;
    switch (screen_keys::ValueKeyOf(code, extended)) {
        case ValueKey::Left: --next.samples; break;
        case ValueKey::Right: ++next.samples; break;
        case ValueKey::Up: ++next.periods; break;
        case ValueKey::Down: --next.periods; break;
        case ValueKey::PageUp: next.phaseStep = static_cast<std::int16_t>((next.phaseStep + 1) % LabPhaseSteps); break;
        case ValueKey::PageDown:
            next.phaseStep = static_cast<std::int16_t>((next.phaseStep + LabPhaseSteps - 1) % LabPhaseSteps);
            break;
        case ValueKey::Home:
            next = first_;
            preset = -1;
            break;
        case ValueKey::None:
            if (IsKey(code, extended, 'R')) {
                next.kind = next.kind == LabRebuild::Sum ? LabRebuild::Periodic : LabRebuild::Sum;
            } else if (IsKey(code, extended, 'N')) {
                const auto presets = LabPresets();
                preset = (preset + 1) % static_cast<int>(presets.size());
                next = PresetValues(presets[static_cast<std::size_t>(preset)], first_.samples, first_.points,
                                    values_.kind);
            } else {
                return false;  // not a key of the lab's: it joins the line
            }
            break;
    }
    if (!InRanges(next)) {
        screen_keys::RingBell();  // past the end of a range: nothing changes
        return true;
    }
    values_ = next;
    preset_ = preset;
    return true;
}

void SamplingLabScreen::EndOfBurst() {
    // The same picture: its caption and info again where the colours or the
    // case N took last have changed (the frame stays), or where they give
    // way to the sound's words no more.
    if (values_ != lab_.values) Draw();
    else Describe(captionBack_);
    captionBack_ = false;
    if (saveAsked_) {
        saveAsked_ = false;
        // Where it went, or why not, until the picture is drawn anew.
        graph::SetCaption(screen_keys::SaveFrame(SavedStem, caption_) + ". " + std::string(LabKeys), info_);
        hearingSaid_ = false;
    }
    if (hearAsked_) {
        hearAsked_ = false;
        graph::SetCaption(Hear(lab_) + ". " + std::string(LabKeys), info_);
        hearingSaid_ = true;
    }
}

void SamplingLabScreen::Describe(bool again) {
    std::string caption = LabCaption(lab_, first_, screen_keys::ColoursCaption());
    graph::ScreenInfo info = LabScreenInfo(lab_, preset_, screen_keys::ColoursCaption());
    if (!again && caption == caption_ && info == info_) return;
    caption_ = std::move(caption);
    info_ = std::move(info);
    graph::SetCaption(caption_, info_);
    hearingSaid_ = false;
}
