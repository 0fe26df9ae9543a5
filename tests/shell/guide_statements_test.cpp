// What the teacher's guide (doc/teaching.md) and the user's manual (doc/manual.md) say about the
// physics of the screens, held to the program: each row finds a sentence in
// the text and checks what it says against what the program shows, computed
// by running the demonstrations through the in-memory devices. The guide's
// sections on the presets of option 1's lab are held to the lab's own code
// (demos/sampling_lab.h) and its sound (demos/sampling_sound.h), every sentence of
// them that holds a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/fixed_text.h"
#include "demos/parameters.h"
#include "demos/sampling_lab.h"
#include "demos/sampling_sound.h"
#include "graph/readout.h"
#include "graph/screen.h"
#include "shell/menu.h"
#include "sound/synthesis.h"
#include "tests/support/memory_console.h"
#include "tests/support/pcm_spectrum.h"
#include "tests/support/straight_runs.h"
#include "tests/support/typing.h"

namespace {

// A file of the source tree, its runs of blanks and line ends one blank.
std::string Text(const std::string& name) {
    std::ifstream in(std::string(FT_SOURCE_DIR) + "/" + name);
    std::ostringstream all;
    all << in.rdbuf();
    std::string text;
    for (const char c : all.str()) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || (!text.empty() && text.back() != ' ')) text += blank ? ' ' : c;
    }
    return text;
}

// A whole number in words, as the texts write it.
std::string Words(int n) {
    static const std::array<const char*, 17> words = {"zero",   "one",      "two",      "three",   "four",   "five",
                                                      "six",    "seven",    "eight",    "nine",    "ten",    "eleven",
                                                      "twelve", "thirteen", "fourteen", "fifteen", "sixteen"};
    if (n < 0) return "minus " + Words(-n);
    return n < static_cast<int>(words.size()) ? words[static_cast<std::size_t>(n)] : std::to_string(n);
}

// "-2", "−2" (the manual's minus), "0.5": the value as a number.
double Number(std::string text) {
    if (text.starts_with("−")) text = "-" + text.substr(std::string("−").size());
    return std::stod(text);
}

// ---- The program -----------------------------------------------------------

// A run of option '2' ... '5' from the values, every screen; kept for reuse.
const support::OptionScreens& Run(char option, LessonValues values) {
    static std::map<std::pair<char, std::pair<int, int>>, support::OptionScreens> runs;
    const auto key = std::make_pair(option, std::make_pair(values.first, values.second));
    if (!runs.contains(key)) runs[key] = support::StraightRun(option, values);
    return runs[key];
}

LessonValues Periods(int m) { return {m, 0}; }
// Option 4's value in half steps, from the constant as the texts write it.
LessonValues Added(const std::string& c) { return {static_cast<int>(std::lround(2 * Number(c))), 0}; }

const graph::Readout& Screen(char option, LessonValues values, int screen) {
    return Run(option, values).readouts.at(static_cast<std::size_t>(screen - 1));
}
const std::string& Caption(char option, LessonValues values, int screen) {
    return Run(option, values).captions.at(static_cast<std::size_t>(screen - 1));
}

const graph::ReadoutImage& Left(const graph::Readout& r) { return r.image[0]; }
const graph::ReadoutImage& Right(const graph::Readout& r) { return r.image[1]; }
double Value(const graph::ReadoutImage& image, int i, int j) {
    return image.values[static_cast<std::size_t>(i * image.n + j)];
}
int Level(const graph::ReadoutImage& image, int i, int j) {
    return image.levels[static_cast<std::size_t>(i * image.n + j)];
}
std::string Label(const graph::ReadoutImage& image, int m) {
    std::string text = image.labels[static_cast<std::size_t>(m)].data();
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// The cells of an image with their values.
struct Cell {
    int i, j;
    double value;
};
std::vector<Cell> Cells(const graph::ReadoutImage& image) {
    std::vector<Cell> cells;
    for (int i = 0; i < image.n; ++i)
        for (int j = 0; j < image.n; ++j) cells.push_back({i, j, Value(image, i, j)});
    return cells;
}

// The colour levels a screen uses, in both images.
int LevelsUsed(const graph::Readout& r) {
    std::set<int> levels;
    for (int m = 0; m < r.images; ++m) {
        const graph::ReadoutImage& image = r.image[static_cast<std::size_t>(m)];
        for (const Cell& c : Cells(image)) levels.insert(Level(image, c.i, c.j));
    }
    return static_cast<int>(levels.size());
}

// The largest and the smallest value of an image, as the readout writes them.
std::string Largest(const graph::ReadoutImage& image) {
    const auto cells = Cells(image);
    return graph::ValueText(
        std::max_element(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.value < b.value; })->value);
}
std::string Smallest(const graph::ReadoutImage& image) {
    const auto cells = Cells(image);
    return graph::ValueText(
        std::min_element(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.value < b.value; })->value);
}

// Option 4: the cell of the phase object whose real and imaginary parts on
// screen 1 are re and im, and its magnitude on screen 4 at the constant c.
double PhaseObjectMagnitude(double re, double im, const std::string& c) {
    const graph::Readout& parts = Screen('4', Added(c), 1);
    for (const Cell& cell : Cells(Left(parts)))
        if (cell.value == re && Value(Right(parts), cell.i, cell.j) == im)
            return Value(Right(Screen('4', Added(c), 4)), cell.i, cell.j);
    return -1;
}

// Option 4, screen 4 at the constant c: the square's two magnitudes (its
// cells are those that screen 2 shows above zero).
std::pair<Cell, Cell> RowsOfTheSquare(const std::string& c) {
    const graph::ReadoutImage& square = Left(Screen('4', Added(c), 2));
    const graph::ReadoutImage& shown = Right(Screen('4', Added(c), 4));
    std::vector<Cell> cells;
    for (const Cell& cell : Cells(square))
        if (cell.value > 0) cells.push_back({cell.i, cell.j, Value(shown, cell.i, cell.j)});
    const auto [low, high] =
        std::minmax_element(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.value < b.value; });
    return {*low, *high};
}

// The constants, of those the keys reach, at which the rows' intensity
// contrast is largest and most reversed, as option 4's captions write them:
// the contrast (I - J) / (I + J) of the rows I brighter at the first values
// against the rows J.
std::pair<std::string, std::string> LargestContrasts() {
    static const std::regex added("(-?[0-9.]+)i added");
    const auto first = RowsOfTheSquare("2");
    std::pair<std::string, std::string> best;
    double largest = -2, lowest = 2;
    const ValueRange range = FirstRange(Demonstration::PhaseContrast);
    for (int halves = range.lowest; halves <= range.highest; ++halves) {
        std::smatch m;
        const std::string& caption = Caption('4', {halves, 0}, 4);
        if (!std::regex_search(caption, m, added)) return {"no constant in " + caption, ""};
        const auto& image = Right(Screen('4', {halves, 0}, 4));
        const double i = std::pow(Value(image, first.second.i, first.second.j), 2);
        const double j = std::pow(Value(image, first.first.i, first.first.j), 2);
        const double contrast = (i - j) / (i + j);
        if (contrast > largest) {
            largest = contrast;
            best.first = m[1].str();
        }
        if (contrast < lowest) {
            lowest = contrast;
            best.second = m[1].str();
        }
    }
    return best;
}

// Option 5's grating at a cell: screen 2's value less the amount its caption
// says the grating is raised by (NaN without one).
double Grating(int i, int j) {
    static const std::regex raised("raised by ([0-9]+)");
    const LessonValues values = StartingValues(Demonstration::AmplitudeFilter);
    std::smatch m;
    if (!std::regex_search(Caption('5', values, 2), m, raised)) return std::nan("");
    return Value(Left(Screen('5', values, 2)), i, j) - std::stod(m[1].str());
}

// The grating's values, largest first, in words.
std::vector<std::string> GratingValues() {
    std::set<double, std::greater<>> values;
    for (const Cell& c : Cells(Left(Screen('5', StartingValues(Demonstration::AmplitudeFilter), 1))))
        values.insert(Grating(c.i, c.j));
    std::vector<std::string> words;
    words.reserve(values.size());
    for (const double v : values) words.push_back(v == std::round(v) ? Words(static_cast<int>(v)) : "not whole");
    return words;
}

// Option 1's three lists for the counts, as printed.
struct Lists {
    std::vector<std::string> sampled, actual, retrieved;
};
Lists OptionOne(int samples, int points) {
    graph::Session noScreen(text::TheKeyboard(), {});  // no device to find
    support::MemoryConsole con(false);
    con.Keys().Batch(support::KeysFor(support::SamplingTheorem(samples, points)) + "\r0\r");
    con.Run([&] { MainMenu(text::TheKeyboard(), noScreen); });
    const std::string& text = con.Out().text;
    auto after = [&](const std::string& heading) {
        std::vector<std::string> list;
        const auto at = text.find(heading);
        if (at == std::string::npos) return list;
        const auto start = text.find('\n', at) + 1;
        std::istringstream line(text.substr(start, text.find('\n', start) - start));
        for (std::string v; line >> v;) list.push_back(v);
        return list;
    };
    return {after("Sampled sine wave data:"), after("Actual intermediate values for sine wave:"),
            after("Intermediate values retrieved using the Sampling Theorem:")};
}
double Error(const Lists& l, std::size_t k) { return std::abs(std::stod(l.retrieved[k]) - std::stod(l.actual[k])); }

// Option 1's lab, as the texts write what it shows.

LabValues WithKind(LabValues values, LabRebuild kind) {
    values.kind = kind;
    return values;
}

// A value to three decimals as prose writes it: 1 for 1.000, −0.707 with the
// minus sign, 0 for -0.000.
std::string Prose(Extended v) {
    std::string text = FixedText(v, 1, 3);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text.starts_with("-") ? "−" + text.substr(1) : text;
}

std::string PeriodsOf(int f) { return std::to_string(f) + (f == 1 ? " period" : " periods"); }

std::string Presses(int n) { return n == 1 ? "once" : n == 2 ? "twice" : Words(n) + " times"; }

// "1,100": a whole number with its thousands set off.
std::string Thousands(long n) {
    const std::string digits = std::to_string(n);
    return digits.size() > 3 ? digits.substr(0, digits.size() - 3) + "," + digits.substr(digits.size() - 3) : digits;
}

// The bars of the samples' spectrum that show (above 0 to three decimals).
std::string Bars(const Lab& lab) {
    std::vector<int> bars;
    for (int k = 0; k < lab.spectrum.bins; ++k)
        if (FixedText(lab.spectrum.amplitude[static_cast<std::size_t>(k)], 1, 3) != "0.000") bars.push_back(k);
    if (bars.empty()) return "no bar";
    if (bars.size() > 1) return std::to_string(bars.size()) + " bars";
    return "one bar, of " + Prose(lab.spectrum.amplitude[static_cast<std::size_t>(bars[0])]) + ", at " +
           PeriodsOf(bars[0]);
}

// "at 660 Hz": the strongest frequency of a part (over 40 windows, past its
// fade), or "silent" where every sample is 0.
std::string Pitch(const sound::Pcm& part) {
    if (std::all_of(part.begin(), part.end(), [](std::int16_t s) { return s == 0; })) return "silent";
    const auto windows = std::span(part).subspan(2 * sound::WindowPoints, 40 * sound::WindowPoints);
    return "at " + Thousands(std::lround(support::StrongestFrequency(windows, sound::Rate))) + " Hz";
}

// Where the rebuild is heard: the same with both kinds, or each.
std::string RebuildPitch(const LabValues& values) {
    const std::string sum = Pitch(LabSoundParts(ComputeLab(WithKind(values, LabRebuild::Sum))).rebuilt);
    const std::string periodic = Pitch(LabSoundParts(ComputeLab(WithKind(values, LabRebuild::Periodic))).rebuilt);
    return sum == periodic ? sum : "the sinc sum " + sum + ", the periodic sum " + periodic;
}

// The values at the phase turned by n steps of 15 degrees.
LabValues Turned(LabValues values, int n) {
    values.phaseStep = static_cast<std::int16_t>(values.phaseStep + n);
    return WithinRanges(values);
}

// ---- The statements ----------------------------------------------------------

using Said = std::vector<std::string>;

// Option 1: the worst error at the start of the period, the same at its end.
Said WorstError(const std::smatch& m) {
    const Lists l = OptionOne(std::stoi(m[1]), std::stoi(m[2]));
    if (l.retrieved.empty() || l.retrieved.size() != l.actual.size()) return {"no lists"};
    std::size_t worst = 0;
    const std::size_t last = l.actual.size() - 1;
    for (std::size_t k = 0; k < l.actual.size(); ++k)
        if (Error(l, k) > Error(l, worst) + 1e-9) worst = k;
    const bool start = 2 * worst + 1 < l.actual.size();  // point k lies at (k + 1/2) / points of the period
    const std::array<const char*, 3> ordinals = {"first", "second", "third"};
    return {m[1],
            m[2],
            worst < ordinals.size() ? ordinals[worst] : "a later",
            start ? "start" : "end",
            l.retrieved[worst],
            l.actual[worst],
            std::abs(Error(l, last) - Error(l, worst)) < 1e-9 ? "the same" : "another",
            l.retrieved[last],
            l.actual[last]};
}

// Option 2, screen 3 shows magnitudes: the trough is the crest's colour.
Said TroughAsBrightAsTheCrest(const std::smatch& m) {
    const auto& pattern = Left(Screen('2', Periods(1), 1));
    const auto& enlarged = Left(Screen('2', Periods(1), 3));
    const int i = std::stoi(m[1]), j = std::stoi(m[2]), i2 = std::stoi(m[4]), j2 = std::stoi(m[5]);
    const int i3 = std::stoi(m[7]), j3 = std::stoi(m[8]);
    const bool block = i2 / 2 == i && j2 / 2 == j;
    const bool crest = Value(pattern, i3 / 2, j3 / 2) == -Value(pattern, i, j);
    const bool colour = Level(enlarged, i2, j2) == Level(enlarged, i3, j3);
    return {m[1], m[2], graph::ValueText(Value(pattern, i, j)),
            m[4], m[5], block ? graph::ValueText(Value(enlarged, i2, j2)) : "not its block",
            m[7], m[8], crest && colour ? graph::ValueText(Value(enlarged, i3, j3)) : "not the crest's colour"};
}

// Option 2 with 4 periods: how many of the first labels read as the first.
int LabelsLikeTheFirst() {
    const auto& image = Left(Screen('2', Periods(4), 1));
    int first = 0;
    while (first < 16 && Label(image, first) == Label(image, 0)) ++first;
    return first;
}

Said FourPeriodsLabels(const std::smatch&) {
    const auto& image = Left(Screen('2', Periods(4), 1));
    bool rest = true;
    for (int m = LabelsLikeTheFirst(); m < 16; ++m) rest = rest && Label(image, m) == Label(image, 15);
    return {Label(image, 0), Words(LabelsLikeTheFirst()), rest ? Label(image, 15) : "labels that differ"};
}

Said FourPeriodsLabelsManual(const std::smatch&) {
    return {Words(LabelsLikeTheFirst()), Label(Left(Screen('2', Periods(4), 1)), 0)};
}

Said FourPeriodsColours(const std::smatch&) { return {Words(LevelsUsed(Screen('2', Periods(4), 1)))}; }

Said FourPeriodsColoursManual(const std::smatch&) { return {std::to_string(LevelsUsed(Screen('2', Periods(4), 1)))}; }

Said FourPeriodsResidues(const std::smatch&) {
    const auto& image = Left(Screen('2', Periods(4), 1));
    return {Largest(image), Smallest(image)};
}

Said ResiduesOfTheSum(const std::smatch&) { return {Largest(Left(Screen('3', Periods(4), 1)))}; }

Said ResiduesManual(const std::smatch&) {
    return {Largest(Left(Screen('2', Periods(4), 1))), Largest(Left(Screen('3', Periods(4), 1)))};
}

// A range that is a power of two: its largest value one level short of the
// last, whose label is the same text as the top of the largest value's level.
Said TopOfTheRange(const std::smatch& m) {
    const auto& image = Left(Screen('2', Periods(1), 1));
    const int i = std::stoi(m[1]), j = std::stoi(m[2]);
    const bool top = graph::ValueText(Value(image, i, j)) == Largest(image);
    const int last = static_cast<int>(image.labels.size()) - 1;
    return {m[1],
            m[2],
            top ? std::to_string(Level(image, i, j)) : "not the largest value",
            Label(image, last),
            std::to_string(last),
            Label(image, last),
            Label(image, last)};
}

// Option 4: the square of a row's magnitude at the constant, for the row
// whose parts on screen 1 are re and im.
std::string SquaredMagnitude(const std::string& re, const std::string& im, const std::string& c) {
    const double v = PhaseObjectMagnitude(std::stod(re), im.empty() ? 1.0 : std::stod(im), c);
    const double square = v * v;
    return std::abs(square - std::round(square)) < 1e-6 ? std::to_string(std::lround(square))
                                                        : graph::ValueText(square);
}

Said Roots(const std::smatch& m) {
    return {m[1], m[2], m[3], SquaredMagnitude(m[2], m[3], m[1]), m[5], m[6], SquaredMagnitude(m[5], m[6], m[1])};
}

Said RootsManual(const std::smatch& m) {
    const std::string c = std::to_string(std::lround(Number(m[1])));
    return {m[1], m[2], m[3], SquaredMagnitude(m[2], m[3], c), m[5], m[6], SquaredMagnitude(m[5], m[6], c)};
}

// The level of the darker rows at the constant.
std::string DarkerRowsLevel(const std::string& c) {
    const Cell low = RowsOfTheSquare(c).first;
    return std::to_string(Level(Right(Screen('4', Added(c), 4)), low.i, low.j));
}

Said OtherRowsDrop(const std::smatch& m) { return {DarkerRowsLevel(m[2]), m[2], DarkerRowsLevel(m[4]), m[4]}; }

Said SurroundIsTheMinimum(const std::smatch& m) {
    const auto& image = Right(Screen('4', Added(m[1]), 4));
    const int i = std::stoi(m[2]), j = std::stoi(m[3]);
    const bool minimum = graph::ValueText(Value(image, i, j)) == Smallest(image);
    return {m[1], m[2], m[3], minimum ? Smallest(image) : "not the minimum", std::to_string(Level(image, i, j))};
}

Said LargestContrast(const std::smatch&) {
    const auto [largest, reversed] = LargestContrasts();
    return {largest, reversed};
}

Said LargestContrastManual(const std::smatch&) {
    const auto [largest, reversed] = LargestContrasts();
    return {largest, reversed.starts_with("-") ? "−" + reversed.substr(1) : reversed};
}

// Option 5: the grating's values, and how its magnitude hides the negative ones.
Said GratingValuesSaid(const std::smatch&) { return GratingValues(); }

Said GratingValuesManual(const std::smatch&) {
    Said values;
    for (const auto& w : GratingValues())
        for (int n = -16; n <= 16; ++n)
            if (w == Words(n)) values.push_back(n < 0 ? "−" + std::to_string(-n) : std::to_string(n));
    return values;
}

Said NegativeCellsLookTheSame(const std::smatch& m) {
    const int i = std::stoi(m[2]), j = std::stoi(m[3]);
    const double g = Grating(i, j);
    const auto& shown = Left(Screen('5', StartingValues(Demonstration::AmplitudeFilter), 1));
    return {g < 0 ? Words(static_cast<int>(-g)) : "not a negative cell", m[2], m[3],
            graph::ValueText(Value(shown, i, j)), GratingValues().front()};
}

// Option 1's lab: its presets, as the manual lists them: each one's samples
// and periods at 0 degrees, or the phase it turns the one before by.
Said LabPresetsManual(const std::smatch&) {
    Said said;
    const LabPreset* before = nullptr;
    for (const LabPreset& p : LabPresets()) {
        if (p.first) continue;
        if (p.phaseStep == 0) {
            said.push_back(std::to_string(p.samples));
            said.push_back(PeriodsOf(p.periods));
        } else if (before && before->samples == p.samples && before->periods == p.periods) {
            said.push_back(std::to_string((p.phaseStep - before->phaseStep) * LabPhaseStepDegrees));
        } else {
            said.push_back("not the one before turned");
        }
        before = &p;
    }
    return said;
}

// The points a preset takes where the points typed are not a multiple of its
// samples.
Said PresetPointsManual(const std::smatch& m) {
    const auto s = static_cast<std::int16_t>(std::stoi(m[2])), t = static_cast<std::int16_t>(std::stoi(m[4]));
    return {std::to_string(PresetPoints(s, 1)), m[2], std::to_string(PresetPoints(t, 1)), m[4]};
}

// The pitches of the signal and of its rebuild (both kinds) for f periods
// sampled R times, over the largest multiple of R points up to 200.
Said HeardManual(const std::smatch& m) {
    const auto f = static_cast<std::int16_t>(std::stoi(m[1])), r = static_cast<std::int16_t>(std::stoi(m[2]));
    const LabValues values{r, PresetPoints(r, 1), f, 0, LabRebuild::Sum};
    if (!InRanges(values)) return {"out of range"};
    const std::string signal = Pitch(LabSoundParts(ComputeLab(values)).signal), rebuilt = RebuildPitch(values);
    return {m[1], m[2], signal, rebuilt};
}

// The caption of option 1's picture from the counts after the keys, where
// it begins as the text says; else all of it.
std::string CaptionBeginning(const std::string& samples, const std::string& points,
                             const std::vector<std::string>& keys, const std::string& begins) {
    const std::string caption = support::OptionOneAfter(std::stoi(samples), std::stoi(points), keys).caption;
    return caption.starts_with(begins) ? begins : caption;
}

Said CaptionAfterPresets(const std::smatch& m) {
    int n = 1;
    while (n < 16 && Words(n) != m[3].str()) ++n;
    return {m[1], m[2], Words(n),
            CaptionBeginning(m[1], m[2], std::vector<std::string>(static_cast<std::size_t>(n), "N"), m[4])};
}

Said CaptionAfterAKey(const std::smatch& m) { return {m[1], m[2], CaptionBeginning(m[1], m[2], {"Up"}, m[3])}; }

// What option 1's picture reads out over its first point, at the counts.
Said FirstPointManual(const std::smatch& m) {
    const auto run = support::SamplingPictureRun(std::stoi(m[1]), std::stoi(m[2]));
    if (run.readouts.empty()) return {m[1], m[2], "no readout"};
    const graph::Readout& r = run.readouts.back();
    return {m[1], m[2], r.points.count > 0 ? graph::PointText(r.points, 0) : "no points"};
}

// The manual's list of what is seen: each quoted sentence one the lab says
// for some values of 8 samples over 200 points (else marked as none).
Said ScenesManual(const std::smatch& m) {
    std::set<std::string> scenes;
    for (std::int16_t periods = 1; periods <= LabMaxPeriods; ++periods)
        for (std::int16_t step = 0; step < LabPhaseSteps; ++step)
            scenes.insert(SceneSentence(SceneOf(ComputeLab({8, 200, periods, step, LabRebuild::Sum}))));
    static const std::regex quoted("`([^`]+)`");
    std::string list = m[1].str(), checked;
    auto from = list.cbegin();
    for (std::sregex_iterator it(list.begin(), list.end(), quoted), end; it != end; ++it) {
        checked.append(from, (*it)[0].first);
        checked += scenes.contains((*it)[1].str()) ? (*it)[0].str() : "(not a scene: " + (*it)[1].str() + ")";
        from = (*it)[0].second;
    }
    checked.append(from, list.cend());
    return {checked};
}

// The lab's ranges, and its phase of a cosine.
Said LabRangesManual(const std::smatch&) {
    const LabValues first = FirstLabValues(1, 1);
    return {"1",
            std::to_string(LabMaxCount),
            "1",
            std::to_string(LabMaxPeriods),
            std::to_string(first.periods),
            std::to_string(LabPhaseStepDegrees),
            "0",
            std::to_string((LabPhaseSteps - 1) * LabPhaseStepDegrees),
            std::to_string(first.phaseStep * LabPhaseStepDegrees),
            std::to_string(LabPhaseSteps / 4 * LabPhaseStepDegrees)};
}

// How the sound is made of the window's curve.
Said SoundRatesManual(const std::smatch&) {
    return {std::to_string(sound::WindowsPerSecond), std::to_string(sound::WindowPoints), Thousands(sound::Rate)};
}

// A sentence of a text, and what the program shows for each of its captures
// (given the match, in the order of the captures).
struct Statement {
    const char* name;
    const char* file;
    const char* sentence;
    Said (*shown)(const std::smatch&);
};

constexpr const char* Guide = "doc/teaching.md";
constexpr const char* Manual = "doc/manual.md";

const Statement Statements[] = {
    {"WorstErrorAtTheStart", Guide,
     R"(`([0-9]+) samples, ([0-9]+) points: largest error [0-9.]+ at point [0-9]+`\. Point at: the rebuilt value )"
     R"(`[^`]+` overshoots the true `[^`]+`, and the worst error is at the (\w+) point, at the (start|end) of the )"
     R"(period: the rebuilt `([^`]+)` against the true `([^`]+)`\. The last point, at the end of the period, has )"
     R"((the same) error with the sign reversed, `([^`]+)` against `([^`]+)`)",
     WorstError},
    {"TroughAsBrightAsTheCrest", Guide,
     R"(The trough of the sine, `left \[([0-9]+)\]\[([0-9]+)\] = ([^`]+)` on option 2, screen 1, reads )"
     R"(`left \[([0-9]+)\]\[([0-9]+)\] = ([^`]+)`, the same colour as the crest )"
     R"(`left \[([0-9]+)\]\[([0-9]+)\] = ([^`]+)`)",
     TroughAsBrightAsTheCrest},
    {"FourPeriodsLabels", Guide,
     R"(The legend's upper row reads `([^`]+)` under its first (\w+) swatches and `([^`]+)` under the rest)",
     FourPeriodsLabels},
    {"FourPeriodsLabelsManual", Manual, R"(the legend's first (\w+) labels read (-[0-9.]+))", FourPeriodsLabelsManual},
    {"FourPeriodsColours", Guide, R"(The rounding residue takes (\w+) of the sixteen colours)", FourPeriodsColours},
    {"FourPeriodsColoursManual", Manual, R"(option 2's pattern in ([0-9]+) of the 16 colours)",
     FourPeriodsColoursManual},
    {"FourPeriodsResidues", Guide, R"(brightest column: `([^`]+)`, the largest residue; the darkest reads `([^`]+)`)",
     FourPeriodsResidues},
    {"FourPeriodsResiduesOfTheSum", Guide, R"(the largest residue reaches `([^`]+)`)", ResiduesOfTheSum},
    {"FourPeriodsResiduesManual", Manual,
     R"(at most ([0-9.e-]+) in option 2's pattern and ([0-9.e-]+) in option 3's sum)", ResiduesManual},
    {"TopOfTheRange", Guide,
     R"(`left \[([0-9]+)\]\[([0-9]+)\] = [^`]*, level ([0-9]+) \([^`)]* to ([^`)]+)\), the top of the range: )"
     R"(level ([0-9]+)'s label rounds to the same ([^`]+)`, and the legend's last label is `([^`]+)`)",
     TopOfTheRange},
    {"RootsAtMinusTwo", Guide,
     R"(At `(-?[0-9.]+)i added` the rows of <var>([0-9]+) \+ ([0-9]*)i</var> become √([0-9]+) \(`[^`]+`\) and )"
     R"(those of <var>([0-9]+) \+ ([0-9]*)i</var> √([0-9]+))",
     Roots},
    {"RootsAtMinusTwoManual", Manual,
     R"(at (−?[0-9]+) the rows of ([0-9]+) \+ ([0-9]+)i become √([0-9]+), those of ([0-9]+) \+ ([0-9]+)i √([0-9]+))",
     RootsManual},
    {"OtherRowsDrop", Guide,
     R"(the other rows drop from `level ([0-9]+)` at `(-?[0-9.]+)i added` to `level ([0-9]+)` at `(-?[0-9.]+)i added`)",
     OtherRowsDrop},
    {"OtherRowsDropManual", Manual,
     R"(the other rows drop from level ([0-9]+) at c = ([0-9.]+) to level ([0-9]+) at c = ([0-9.]+))", OtherRowsDrop},
    {"SurroundIsTheMinimum", Guide,
     R"(at `(-?[0-9.]+)i added` it is the image's minimum, `right \[([0-9]+)\]\[([0-9]+)\] = ([^`,]+), )"
     R"(level ([0-9]+)`, drawn black)",
     SurroundIsTheMinimum},
    {"LargestContrast", Guide,
     R"(of the values the keys reach, option 4, screen 4 with `(-?[0-9.]+)i added` shows the largest\. [^`]*)"
     R"(option 4, screen 4 with `(-?[0-9.]+)i added` shows the largest reversed contrast)",
     LargestContrast},
    {"LargestContrastManual", Manual,
     R"(largest at ([0-9.]+) of the values the keys reach; reversed, it is largest at (−[0-9.]+),)",
     LargestContrastManual},
    {"GratingValues", Guide, R"(It takes the values (\w+), (\w+) and (minus \w+)\.)", GratingValuesSaid},
    {"GratingValuesManual", Manual, R"(cos πi \+ cos πj \(the values ([0-9]+), ([0-9]+) and (−[0-9]+),)",
     GratingValuesManual},
    {"LabPresetsManual", Manual,
     R"(well sampled \(([0-9]+) samples of ([0-9]+ periods?)\), at the Nyquist rate with a sine \(([0-9]+) samples )"
     R"(of ([0-9]+ periods?)\) and with a cosine \(the same, ([0-9]+) degrees on\), undersampled \(([0-9]+) samples )"
     R"(of ([0-9]+ periods?)\) and aliased \(([0-9]+) samples of ([0-9]+ periods?)\))",
     LabPresetsManual},
    {"PresetPointsManual", Manual, R"(\(([0-9]+) points for ([0-9]+) samples, ([0-9]+) for ([0-9]+)\))",
     PresetPointsManual},
    {"HeardManual", Manual,
     R"(([0-9]+) periods sampled ([0-9]+) times are heard (at [0-9,]+ Hz) and rebuilt (at [0-9,]+ Hz))", HeardManual},
    {"CaptionAfterPresetsManual", Manual,
     R"(from ([0-9]+) samples and ([0-9]+) points, N pressed (\w+) times, the caption begins `([^`]+)`)",
     CaptionAfterPresets},
    {"CaptionAfterAKeyManual", Manual,
     R"(from ([0-9]+) samples and ([0-9]+) points, a key of the values gives `([^`]+)`)", CaptionAfterAKey},
    {"FirstPointManual", Manual, R"(from ([0-9]+) samples and ([0-9]+) points the first point reads `([^`]+)`)",
     FirstPointManual},
    {"ScenesManual", Manual, R"(What is seen is one of (.*?)\. Samples that do not divide)", ScenesManual},
    {"LabRangesManual", Manual,
     R"(fewer or more samples, ([0-9]+) to ([0-9]+) and never more than the points\.[^.]*periods across the window, )"
     R"(([0-9]+) to ([0-9]+) \(first ([0-9]+)\)\.[^.]*its phase, in steps of ([0-9]+) degrees round the circle, )"
     R"(([0-9]+) to ([0-9]+) \(first ([0-9]+); ([0-9]+) is a cosine\))",
     LabRangesManual},
    {"SoundRatesManual", Manual,
     R"(repeated ([0-9]+) times a second \(([0-9]+) values a window, ([0-9,]+) samples a second\))", SoundRatesManual},
    {"NegativeCellsLookTheSame", Guide,
     R"(the cells of minus (\w+), such as `left \[([0-9]+)\]\[([0-9]+)\] = ([^`]+)`, look the same as those )"
     R"(of (\w+))",
     NegativeCellsLookTheSame},
};

void PrintTo(const Statement& s, std::ostream* out) { *out << s.name; }

class GuideStatement : public testing::TestWithParam<Statement> {};

TEST_P(GuideStatement, SaysWhatTheProgramShows) {
    const Statement& s = GetParam();
    const std::string text = Text(s.file);
    ASSERT_FALSE(text.empty()) << s.file << " not read";
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(s.sentence))) << s.file << " lacks: " << s.sentence;
    Said said;
    for (std::size_t k = 1; k < m.size(); ++k) said.push_back(m[k].str());
    EXPECT_EQ(said, s.shown(m)) << "in " << s.file << ": " << m[0].str();
}

INSTANTIATE_TEST_SUITE_P(Physics, GuideStatement, testing::ValuesIn(Statements),
                         [](const testing::TestParamInfo<Statement>& info) { return std::string(info.param.name); });

// ---- Option 1's lab ------------------------------------------------------------

// A section of the guide on a preset of option 1's lab, "### Option 1, S
// samples, P points, preset `NAME`": where it lies in the text, and the lab's
// values there, the preset reached by N from the counts typed, with the sinc
// sum.
struct LabSection {
    std::size_t begin = 0, end = 0;  // from its heading to the next heading
    int presses = 0;                 // the N pressed at the first values to reach it
    int typedSamples = 0, typedPoints = 0;
    LabValues values;
};

std::vector<LabSection> LabSections(const std::string& text) {
    static const std::regex heading("(?:^| )#{2,6} ");
    static const std::regex preset("### Option 1, ([0-9]+) samples, ([0-9]+) points, preset `([^`]+)`");
    std::vector<LabSection> sections;
    for (std::sregex_iterator it(text.begin(), text.end(), preset), end; it != end; ++it) {
        const std::smatch& m = *it;
        const auto presets = LabPresets();
        const auto found =
            std::find_if(presets.begin(), presets.end(), [&](const LabPreset& p) { return p.name == m[3].str(); });
        if (found == presets.end()) continue;  // the guide's check names it
        LabSection s;
        s.begin = static_cast<std::size_t>(m.position());
        std::smatch next;
        const auto after = text.cbegin() + static_cast<std::ptrdiff_t>(s.begin) + m.length();
        s.end = std::regex_search(after, text.cend(), next, heading)
                    ? s.begin + static_cast<std::size_t>(m.length() + next.position())
                    : text.size();
        s.presses = static_cast<int>(found - presets.begin()) + 1;
        s.typedSamples = std::stoi(m[1]);
        s.typedPoints = std::stoi(m[2]);
        s.values = PresetValues(*found, static_cast<std::int16_t>(s.typedSamples),
                                static_cast<std::int16_t>(s.typedPoints), LabRebuild::Sum);
        sections.push_back(s);
    }
    return sections;
}

// Option 1's picture as the program draws it at the section's preset, after
// `more` keys; kept for reuse.
const support::OptionOnePicture& Picture(const LabSection& s, const std::vector<std::string>& more = {}) {
    static std::map<std::vector<std::string>, support::OptionOnePicture> pictures;
    std::vector<std::string> keys = {std::to_string(s.typedSamples), std::to_string(s.typedPoints)};
    keys.insert(keys.end(), static_cast<std::size_t>(s.presses), "N");
    keys.insert(keys.end(), more.begin(), more.end());
    if (!pictures.contains(keys))
        pictures[keys] = support::OptionOneAfter(s.typedSamples, s.typedPoints, {keys.begin() + 2, keys.end()});
    return pictures[keys];
}

bool Shows(const support::OptionOnePicture& picture, const std::string& text) {
    return std::any_of(picture.texts.begin(), picture.texts.end(),
                       [&](const graph::Text& t) { return t.text == text; });
}

// The largest error the caption names, and its point: "0.084", "10".
std::pair<std::string, std::string> CaptionError(const std::string& caption) {
    static const std::regex error("largest error ([0-9.]+) at point ([0-9]+)");
    std::smatch m;
    if (!std::regex_search(caption, m, error)) return {"no error in " + caption, ""};
    return {m[1], m[2]};
}

// The keys after which the picture shows the spectrum: none, or R where the
// values are those of option 1's own picture for its counts.
std::vector<std::string> ToTheSpectrum(const LabSection& s) {
    return Shows(Picture(s), "Nyquist " + Prose(NyquistFrequency(ComputeLab(s.values))))
               ? std::vector<std::string>{}
               : std::vector<std::string>{"R"};
}

using LabSaid = Said (*)(const std::smatch&, const LabSection&);

// How a preset is reached, and the values it takes.
Said PresetReached(const std::smatch&, const LabSection& s) {
    const LabValues& v = s.values;
    return {Presses(s.presses), std::to_string(v.samples), PeriodsOf(v.periods),
            std::to_string(v.phaseStep * LabPhaseStepDegrees), std::to_string(v.points)};
}

// Why the preset's points are not those typed.
Said PointsNotTyped(const std::smatch&, const LabSection& s) {
    return {s.typedPoints % s.values.samples != 0 ? std::to_string(s.typedPoints) : "a multiple",
            std::to_string(s.values.samples)};
}

// What is seen, as the lab says it and the program's caption has it.
Said SceneCaption(const std::smatch&, const LabSection& s) {
    const std::string scene = SceneSentence(SceneOf(ComputeLab(s.values)));
    const std::string& caption = Picture(s).caption;
    return {caption.find(scene) != std::string::npos ? scene : "not in the caption: " + caption};
}

Said LabSamples(const std::smatch&, const LabSection& s) {
    const Lab lab = ComputeLab(s.values);
    std::string samples;
    for (int L = 0; L <= lab.lists.lastSample; ++L)
        samples += (L > 0 ? ", " : "") + Prose(lab.lists.sampled[static_cast<std::size_t>(L)]);
    return {samples};
}

// The spectrum's bars and the Nyquist frequency, named on the picture (which
// shows them after R where the values are option 1's own for its counts).
Said LabSpectrum(const std::smatch&, const LabSection& s) {
    const Lab lab = ComputeLab(s.values);
    const std::string nyquist = Prose(NyquistFrequency(lab));
    const auto keys = ToTheSpectrum(s);
    if (!Shows(Picture(s, keys), "Nyquist " + nyquist)) return {"no spectrum drawn"};
    return {keys.empty() ? "" : ", with <kbd>R</kbd>", Bars(lab), nyquist};
}

// The signal against the Nyquist mark, and the alias curve drawn where it is
// undersampled, each as the picture names it.
Said SignalAndAlias(const std::smatch&, const LabSection& s) {
    const Lab lab = ComputeLab(s.values);
    const auto& picture = Picture(s, ToTheSpectrum(s));
    const char* where = lab.alias.undersampled ? "beyond" : lab.alias.atNyquist ? "on" : "below";
    const std::string signal =
        Shows(picture, "signal " + std::to_string(s.values.periods)) ? PeriodsOf(s.values.periods) : "not marked";
    if (!lab.alias.undersampled) return {signal, where, "", ""};
    const bool drawn = Shows(picture, "alias") && Shows(picture, "alias " + std::to_string(lab.alias.frequency));
    return {signal, where, drawn ? PeriodsOf(lab.alias.frequency) : "not drawn",
            std::to_string(lab.alias.phaseStep * LabPhaseStepDegrees)};
}

// The largest errors as the caption names them, with the sinc sum and after R.
Said LargestErrors(const std::smatch&, const LabSection& s) {
    const std::string& sum = Picture(s).caption;
    const std::string& periodic = Picture(s, {"R"}).caption;
    if (sum.find("sinc sum") == std::string::npos) return {"not the sinc sum: " + sum};
    if (periodic.find("periodic sum:") == std::string::npos) return {"not the periodic sum: " + periodic};
    const auto [error, point] = CaptionError(sum);
    return {error, point, CaptionError(periodic).first};
}

Said Pitches(const std::smatch&, const LabSection& s) {
    const sound::PartsPcm parts = LabSoundParts(ComputeLab(s.values));
    const std::string signal = Pitch(parts.signal);
    return {signal.starts_with("at ") ? signal.substr(3, signal.size() - 6) : signal, Pitch(parts.held),
            RebuildPitch(s.values)};
}

// The phase turned either way by n presses: the same size of samples, and
// the same largest error of the periodic sum, in the program's captions.
Said PhaseTurned(const std::smatch& m, const LabSection& s) {
    int n = 1;
    while (n < 16 && Words(n) != m[1].str()) ++n;
    const LabValues down = Turned(s.values, -n), up = Turned(s.values, n);
    const std::string scene = SceneSentence(SceneOf(ComputeLab(down)));
    std::vector<std::string> less = {"R"}, more = {"R"};
    less.insert(less.end(), static_cast<std::size_t>(n), "PageDown");
    more.insert(more.end(), static_cast<std::size_t>(n), "PageUp");
    const std::string& lessCaption = Picture(s, less).caption;
    const std::string& moreCaption = Picture(s, more).caption;
    const std::string error = CaptionError(lessCaption).first;
    const bool alike = scene == SceneSentence(SceneOf(ComputeLab(up))) && error == CaptionError(moreCaption).first &&
                       lessCaption.find(scene) != std::string::npos && moreCaption.find(scene) != std::string::npos;
    const int low = std::min(down.phaseStep, up.phaseStep) * LabPhaseStepDegrees;
    const int high = std::max(down.phaseStep, up.phaseStep) * LabPhaseStepDegrees;
    return {Words(n), std::to_string(low), std::to_string(high), alike ? scene : "not alike", error};
}

// A sentence of a preset's section, and what the lab shows for each of its
// captures there.
struct LabStatement {
    const char* name;
    const char* sentence;
    LabSaid shown;
};

const LabStatement LabStatements[] = {
    {"PresetReached",
     R"(Press <kbd>N</kbd> (once|twice|\w+ times) at the picture: ([0-9]+) samples of ([0-9]+ periods?) at )"
     R"(([0-9]+) degrees, over ([0-9]+) points)",
     PresetReached},
    {"PointsNotTyped", R"(as ([0-9]+) points are not a multiple of ([0-9]+) samples)", PointsNotTyped},
    {"SceneCaption", R"(The caption says `([^`]+)`)", SceneCaption},
    {"Samples", R"(The samples: ((?:(?:−)?[0-9.]+, )*(?:−)?[0-9.]+)\.)", LabSamples},
    {"Spectrum",
     R"(The spectrum(|, with <kbd>R</kbd>): (no bar|one bar, of [0-9.]+, at [0-9]+ periods?); the Nyquist mark at )"
     R"(([0-9.]+) periods)",
     LabSpectrum},
    {"SignalAndAlias",
     R"(The signal, at ([0-9]+ periods?), lies (below|on|beyond) the mark(?:; the alias curve through the samples, )"
     R"(([0-9]+ periods?) at ([0-9]+) degrees)?)",
     SignalAndAlias},
    {"LargestErrors",
     R"(The largest error: `([^`]+)` at point ([0-9]+) with the sinc sum, `([^`]+)` with the periodic sum)",
     LargestErrors},
    {"Pitches",
     R"(Heard: the signal at ([0-9,]+) Hz, the samples held (at [0-9,]+ Hz|silent), the rebuild (at [0-9,]+ Hz|silent))",
     Pitches},
    {"PhaseTurned",
     R"((\w+) presses of <kbd>PageUp</kbd> or <kbd>PageDown</kbd>, to ([0-9]+) or ([0-9]+) degrees, give `([^`]+)`, )"
     R"(and the periodic sum's largest error is then `([^`]+)`)",
     PhaseTurned},
};

void PrintTo(const LabStatement& s, std::ostream* out) { *out << s.name; }

class LabStatementInGuide : public testing::TestWithParam<LabStatement> {};

// Each sentence, wherever a preset's section has it, says what the lab shows
// for that preset.
TEST_P(LabStatementInGuide, SaysWhatTheLabShows) {
    const LabStatement& s = GetParam();
    const std::string text = Text(Guide);
    const std::regex sentence(s.sentence);
    int found = 0;
    for (const LabSection& section : LabSections(text)) {
        const std::string part = text.substr(section.begin, section.end - section.begin);
        for (std::sregex_iterator it(part.begin(), part.end(), sentence), end; it != end; ++it, ++found) {
            Said said;
            for (std::size_t k = 1; k < it->size(); ++k) said.push_back((*it)[k].str());
            EXPECT_EQ(said, s.shown(*it, section)) << "in " << part.substr(0, 80) << "...: " << it->str();
        }
    }
    EXPECT_GT(found, 0) << Guide << " lacks: " << s.sentence;
}

INSTANTIATE_TEST_SUITE_P(Lab, LabStatementInGuide, testing::ValuesIn(LabStatements),
                         [](const testing::TestParamInfo<LabStatement>& info) { return std::string(info.param.name); });

// No number in a preset's section goes unchecked: each lies in a sentence
// held above, in its heading, or in the name of a screen (which the guide's
// own check holds).
TEST(LabStatementInGuide, EveryNumberOfAPresetsSectionIsHeld) {
    static const std::regex named(
        "### Option 1, [0-9]+ samples, [0-9]+ points, preset `[^`]+`|\\b[Oo]ption [1-5], screen [0-9]+(?: with "
        "`[^`]+`)?|"
        "\\b[Oo]ption 1, [0-9]+ samples, [0-9]+ points");
    const std::string text = Text(Guide);
    const auto sections = LabSections(text);
    ASSERT_EQ(sections.size(), LabPresets().size() - 1) << "a section for each preset but the first values";
    for (const LabSection& s : sections) {
        std::string rest = text.substr(s.begin, s.end - s.begin);
        for (const LabStatement& statement : LabStatements)
            rest = std::regex_replace(rest, std::regex(statement.sentence), " ");
        rest = std::regex_replace(rest, named, " ");
        const auto digit = rest.find_first_of("0123456789");
        EXPECT_EQ(digit, std::string::npos)
            << "a number no statement holds: ..." << rest.substr(digit > 30 ? digit - 30 : 0, 60) << "...";
    }
}

}  // namespace
