// The values a student changes on the graphics screens, held to physics: for
// a table of values of each option, every screen reached by typed keys is
// checked against the steps worked out here once more, in long double, with
// the value where the constant stood (the demonstrations' own code is not
// used for it); then the facts a physicist checks by hand, read from the
// fields at each pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/screen_steps.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/screen_reading.h"
#include "text/keyboard.h"
#include "text/scan_codes.h"

namespace {

using namespace support;
using text::ExtendedKey;
using text::ScanCode;

// ---- The steps, worked out once more ---------------------------------------

namespace reference {

using Value = long double;
constexpr Value Pi = 3.141592653589793238462643383279502884L;
constexpr int Size = 16;

using Plane = std::array<std::array<Value, Size>, Size>;
struct Field {
    Plane re{}, im{};
};

// The two images of one screen, as the values they show (real parts, or
// magnitudes), and the rows and columns in use.
struct Screen {
    Plane left, right;
    int n;
};

// The discrete Fourier transform of the n x n block, term by term: forward
// unscaled, the inverse divided by n * n.
Field Transform(const Field& f, int n, bool inverse) {
    std::vector<Value> c(n), s(n);
    for (int k = 0; k < n; ++k) {
        c[k] = std::cos(2 * Pi * k / n);
        s[k] = (inverse ? 1 : -1) * std::sin(2 * Pi * k / n);
    }
    Field out;
    for (int u = 0; u < n; ++u)
        for (int v = 0; v < n; ++v) {
            Value re = 0, im = 0;
            for (int p = 0; p < n; ++p)
                for (int q = 0; q < n; ++q) {
                    const int k = (u * p + v * q) % n;
                    re += f.re[p][q] * c[k] - f.im[p][q] * s[k];
                    im += f.re[p][q] * s[k] + f.im[p][q] * c[k];
                }
            out.re[u][v] = inverse ? re / (n * n) : re;
            out.im[u][v] = inverse ? im / (n * n) : im;
        }
    return out;
}

// Zero frequency from [0][0] to [n/2][n/2]: out[p][q] = in[p + n/2][q + n/2], modulo n.
Field Centre(const Field& f, int n) {
    Field out;
    for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q) {
            out.re[p][q] = f.re[(p + n / 2) % n][(q + n / 2) % n];
            out.im[p][q] = f.im[(p + n / 2) % n][(q + n / 2) % n];
        }
    return out;
}

Plane Magnitude(const Field& f) {
    Plane out{};
    for (int i = 0; i < Size; ++i)
        for (int j = 0; j < Size; ++j) out[i][j] = std::sqrt(f.re[i][j] * f.re[i][j] + f.im[i][j] * f.im[i][j]);
    return out;
}

// The 8 x 8 block enlarged to 16 x 16, each element a 2 x 2 block.
Plane Enlarged(const Plane& p) {
    Plane out{};
    for (int i = 0; i < Size; ++i)
        for (int j = 0; j < Size; ++j) out[i][j] = p[i / 2][j / 2];
    return out;
}

Plane EvenSamples(const Plane& p) {
    Plane out{};
    for (int i = 0; i < Size; i += 2)
        for (int j = 0; j < Size; j += 2) out[i][j] = p[i][j];
    return out;
}

// The sampling theorem's sum over all 16 x 16 samples, at half a sample past
// each grid point: sinc(pi (I + 1/2 - P)) sinc(pi (J + 1/2 - Q)).
Plane SincInterpolated(const Plane& s) {
    Value w[Size][Size];
    for (int i = 0; i < Size; ++i)
        for (int p = 0; p < Size; ++p) {
            const Value x = Pi * (i + 0.5L - p);
            w[i][p] = std::sin(x) / x;
        }
    Plane out{};
    for (int i = 0; i < Size; ++i)
        for (int j = 0; j < Size; ++j) {
            Value sum = 0;
            for (int p = 0; p < Size; ++p)
                for (int q = 0; q < Size; ++q) sum += s[p][q] * w[i][p] * w[j][q];
            out[i][j] = sum;
        }
    return out;
}

// Options 2 and 3 with m periods: sin(2 pi m i / 8) along i (and the same
// along j), then its spectrum, the enlarged and thinned pattern and the sinc
// interpolation.
std::vector<Screen> SamplingScreens(int m, bool alongBoth) {
    Field pattern;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            pattern.re[i][j] = std::sin(2 * Pi * m * i / 8) + (alongBoth ? std::sin(2 * Pi * m * j / 8) : 0);
    const Field spectrum = Centre(Transform(pattern, 8, false), 8);
    Field enlarged;
    enlarged.re = Enlarged(pattern.re);
    Field thinned;
    thinned.re = EvenSamples(enlarged.re);
    Field interpolated;
    interpolated.re = SincInterpolated(enlarged.re);
    return {{pattern.re, pattern.im, 8},
            {Magnitude(pattern), Magnitude(spectrum), 8},
            {Magnitude(enlarged), Magnitude(thinned), 16},
            {Magnitude(enlarged), Magnitude(interpolated), 16}};
}

// Option 4 with c added: the square [4 ... 11] of 1 + 3i (even j) and 3 + 1i
// (odd j) on a ground of zero.
std::vector<Screen> PhaseContrastScreens(Value c) {
    Field object;
    for (int i = 4; i <= 11; ++i)
        for (int j = 4; j <= 11; ++j) {
            object.re[i][j] = j % 2 == 0 ? 1 : 3;
            object.im[i][j] = j % 2 == 0 ? 3 : 1;
        }
    Field raised = object;
    for (auto& row : raised.im)
        for (Value& v : row) v += c;
    return {{object.re, object.im, 16},
            {Magnitude(object), Plane{}, 16},
            {raised.re, raised.im, 16},
            {Magnitude(object), Magnitude(raised), 16}};
}

// Option 5 with the block [8 - h ... 7 + h] stopped (0, the rest 1) or passed
// (1, the rest 0): two passes over the grating (-1)^i + (-1)^j + 2p.
std::vector<Screen> AmplitudeFilterScreens(int h, bool pass) {
    std::vector<Screen> screens;
    for (int p = 0; p <= 1; ++p) {
        Field grating;
        for (int i = 0; i < Size; ++i)
            for (int j = 0; j < Size; ++j) grating.re[i][j] = (i % 2 ? -1 : 1) + (j % 2 ? -1 : 1) + 2 * p;
        Field spectrum = Centre(Transform(grating, Size, false), Size);
        screens.push_back({Magnitude(grating), Magnitude(spectrum), Size});
        for (auto& row : grating.re)
            for (Value& v : row) v += 12;
        spectrum = Centre(Transform(grating, Size, false), Size);
        screens.push_back({Magnitude(grating), Magnitude(spectrum), Size});
        Field mask;
        for (int i = 0; i < Size; ++i)
            for (int j = 0; j < Size; ++j) {
                const bool inBlock = i >= 8 - h && i <= 7 + h && j >= 8 - h && j <= 7 + h;
                mask.re[i][j] = mask.im[i][j] = inBlock == pass ? 1 : 0;
            }
        Field filtered;
        for (int i = 0; i < Size; ++i)
            for (int j = 0; j < Size; ++j) {
                filtered.re[i][j] = spectrum.re[i][j] * mask.re[i][j];
                filtered.im[i][j] = spectrum.im[i][j] * mask.re[i][j];
            }
        screens.push_back({Magnitude(mask), Magnitude(filtered), Size});
        const Field image = Centre(Transform(filtered, Size, true), Size);
        screens.push_back({Magnitude(image), Magnitude(filtered), Size});
    }
    return screens;
}

}  // namespace reference

// ---- What the display makes of them ----------------------------------------

// The levels a cell may show: the display's scale (each image from its own
// minimum to its maximum in 15 steps, flat when the range is below 1 % of the
// minimum times 15) applied to the reference values. Where a value lies on a
// level's edge to within what separates the program's arithmetic from this
// one, both levels either side are allowed; an image of rounding residue alone
// may show anything.
struct LevelRange {
    int low, high;
};
struct ExpectedImage {
    bool residue = false;  // values of rounding alone: no level to expect
    bool flat = false;
    reference::Value min = 0, max = 0;
    std::array<std::array<LevelRange, reference::Size>, reference::Size> levels{};
};

ExpectedImage Expect(const reference::Plane& v, int n) {
    ExpectedImage e;
    reference::Value largest = 0;
    e.min = v[0][0];
    e.max = v[0][0];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            e.min = std::min(e.min, v[i][j]);
            e.max = std::max(e.max, v[i][j]);
            largest = std::max(largest, std::fabs(v[i][j]));
        }
    const auto all = [&](LevelRange r) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) e.levels[i][j] = r;
    };
    if (largest == 0) {
        all({0, 0});
        return e;
    }
    if (largest < 1e-12L) {
        e.residue = true;
        all({0, 15});
        return e;
    }
    const reference::Value range = e.max - e.min;
    if (range < 1e-9L * largest || range / 15 < 0.01L * e.min) {
        e.flat = true;
        all({15, 15});
        return e;
    }
    const reference::Value step = range / 15;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const reference::Value q = (v[i][j] - e.min) / step;
            const reference::Value nearest = std::round(q);
            const int k = static_cast<int>(nearest);
            if (std::fabs(q - nearest) < 1e-6L) e.levels[i][j] = {std::max(k - 1, 0), std::min(k, 15)};
            else e.levels[i][j] = {static_cast<int>(q), static_cast<int>(q)};
        }
    return e;
}

// The label's text of a value, where the reference decides it: two decimals
// right-aligned in five characters; none near a rounding edge or near zero
// (where the sign of a residue decides "-0.00").
bool LabelText(reference::Value v, std::string& text) {
    if (v != 0 && std::fabs(v) < 1e-9L) return false;
    const reference::Value hundredths = std::fabs(v) * 100;
    if (std::fabs(hundredths - std::floor(hundredths) - 0.5L) < 1e-6L) return false;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%5.2Lf", v);
    text = buffer;
    return true;
}

testing::AssertionResult ImageMatches(const Frame& f, int side, const reference::Plane& values, int n) {
    const char* name = side == 0 ? "left" : "right";
    const ExpectedImage e = Expect(values, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int got = CellLevel(f, side, n, i, j);
            const LevelRange want = e.levels[i][j];
            if (got < want.low || got > want.high)
                return testing::AssertionFailure()
                       << name << " cell [" << i << "][" << j << "] is at level " << got << ", not " << want.low
                       << (want.high != want.low ? " or " + std::to_string(want.high) : "") << " (value "
                       << static_cast<double>(values[i][j]) << ")";
        }
    if (e.residue) return testing::AssertionSuccess();
    // Label 0 is the minimum; label 15 the maximum (the minimum again when flat).
    std::string text;
    if (LabelText(e.min, text) && !LabelIs(f, side, 0, text))
        return testing::AssertionFailure() << name << " label 0 is not \"" << text << "\"";
    if (LabelText(e.flat ? e.min : e.max, text) && !LabelIs(f, side, 15, text))
        return testing::AssertionFailure() << name << " label 15 is not \"" << text << "\"";
    return testing::AssertionSuccess();
}

testing::AssertionResult ScreenMatches(const Frame& f, const reference::Screen& s) {
    testing::AssertionResult left = ImageMatches(f, 0, s.left, s.n);
    if (!left) return left;
    return ImageMatches(f, 1, s.right, s.n);
}

// ---- Driving the screens by typed keys -------------------------------------

// The first values, as the menu starts each option: 1 period, 2i added (4 half
// steps), a 2 x 2 block stopped.
constexpr int FirstPeriods = 1;
constexpr int FirstHalves = 4;
constexpr int FirstHalfWidth = 1;

// The keys that take the first value from `from` to `to`, one step each.
std::vector<std::uint8_t> Steps(int from, int to) {
    const std::uint8_t key = ScanCode(to > from ? ExtendedKey::Right : ExtendedKey::Left);
    return std::vector<std::uint8_t>(static_cast<std::size_t>(std::abs(to - from)), key);
}

// What the student saw: the frame and caption on view at each screen's pause.
struct Shown {
    std::vector<Frame> frames;
    std::vector<std::string> captions;
};

// The option chosen from the menu, the keys typed at its first screen (each
// when the screen before it is on view), then Enter at each screen.
Shown ShowOption(char option, int screens, const std::vector<std::uint8_t>& keys) {
    support::MemoryScreenSession log;
    MemoryConsole con(true);
    Shown shown;
    con.Keys().Batch(std::string(1, option) + "\r");
    for (std::uint8_t key : keys) con.Keys().Batch("").Extended(key);
    for (int s = 0; s < screens; ++s)
        con.Keys().Batch("\r").OnArrival([&] {
            shown.frames.push_back(log->frames.back());
            shown.captions.push_back(log->captions.back());
        });
    con.Keys().Batch("0\r");
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }), 0);
    EXPECT_EQ(static_cast<int>(shown.frames.size()), screens);
    return shown;
}

void ExpectScreens(const Shown& shown, const std::vector<reference::Screen>& want, const std::string& values) {
    ASSERT_EQ(shown.frames.size(), want.size());
    for (std::size_t s = 0; s < want.size(); ++s) {
        SCOPED_TRACE("screen " + std::to_string(s + 1));
        // The keys reached the values: the caption names them (on a screen
        // they do not change, followed by the screen they act from).
        const std::string& caption = shown.captions[s];
        EXPECT_TRUE(caption.find(": " + values + ": ") != std::string::npos ||
                    caption.find(": " + values + " (the ") != std::string::npos)
            << caption;
        EXPECT_TRUE(ScreenMatches(shown.frames[s], want[s]));
    }
}

std::string PeriodsText(int m) { return std::to_string(m) + (m == 1 ? " period" : " periods"); }

TEST(ParameterTables, SamplingDemosForEveryNumberOfPeriods) {
    struct Option {
        char key;
        bool alongBoth;
    };
    for (const Option option : {Option{'2', false}, Option{'3', true}})
        for (int m = 1; m <= 7; ++m) {
            SCOPED_TRACE(std::string("option ") + option.key + ", " + PeriodsText(m));
            const Shown shown = ShowOption(option.key, 4, Steps(FirstPeriods, m));
            ExpectScreens(shown, reference::SamplingScreens(m, option.alongBoth), PeriodsText(m));
        }
}

std::string AddedText(int halves) {
    const int whole = halves / 2;
    std::string text = halves < 0 && whole == 0 ? "-0" : std::to_string(whole);
    return text + (halves % 2 != 0 ? ".5" : "") + "i added";
}

TEST(ParameterTables, PhaseContrastForEveryAddedConstant) {
    for (int halves = -8; halves <= 8; ++halves) {
        SCOPED_TRACE(AddedText(halves));
        const Shown shown = ShowOption('4', 4, Steps(FirstHalves, halves));
        ExpectScreens(shown, reference::PhaseContrastScreens(halves / 2.0L), AddedText(halves));
    }
}

std::string MaskText(int h, bool pass) {
    const std::string block = h == 0 ? "no block" : std::to_string(2 * h) + " x " + std::to_string(2 * h) + " block";
    return block + (pass ? ", pass" : ", stop");
}

TEST(ParameterTables, AmplitudeFilterForEveryBlockAndKind) {
    for (bool pass : {false, true})
        for (int h = 0; h <= 7; ++h) {
            SCOPED_TRACE(MaskText(h, pass));
            std::vector<std::uint8_t> keys = Steps(FirstHalfWidth, h);
            if (pass) keys.push_back(ScanCode(ExtendedKey::Up));
            const Shown shown = ShowOption('5', 8, keys);
            ExpectScreens(shown, reference::AmplitudeFilterScreens(h, pass), MaskText(h, pass));
        }
}

// ---- Facts checked by hand -------------------------------------------------

// The lesson's fields at each screen's pause, the values reached by keys typed
// at the first screen.
struct Pause {
    Field a, b;
    std::int16_t n;
};

std::vector<Pause> PausesOf(Demonstration demonstration, Lesson::Steps steps, int screens,
                            const std::vector<std::uint8_t>& keys) {
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    Lesson lesson(text::TheKeyboard(), screen.session);
    std::vector<Pause> pauses;
    for (std::uint8_t key : keys) con.Keys().Batch("").Extended(key);
    for (int s = 0; s < screens; ++s)
        con.Keys().Batch("\r").OnArrival([&] { pauses.push_back({lesson.FieldA, lesson.FieldB, lesson.GridSize}); });
    EXPECT_EQ(con.Run([&] {
        lesson.OpenGraphics();  // as the menu does
        lesson.GridSize = 16;
        lesson.Run(demonstration, steps);
    }),
              -1);
    EXPECT_EQ(static_cast<int>(pauses.size()), screens);
    return pauses;
}

long double At(const Grid& g, int i, int j) { return g[i][j].ToDouble(); }
long double MagnitudeAt(const Field& f, int i, int j) { return std::hypot(At(f.Re, i, j), At(f.Im, i, j)); }

struct SamplingDemo {
    const char* name;
    Demonstration demonstration;
    Lesson::Steps steps;
};
const SamplingDemo SamplingDemos[] = {
    {"option 2", Demonstration::SamplingDemo1, SamplingDemo2D1},
    {"option 3", Demonstration::SamplingDemo2, SamplingDemo2D2},
};

std::vector<Pause> SamplingPauses(const SamplingDemo& d, int m) {
    return PausesOf(d.demonstration, d.steps, 4, Steps(FirstPeriods, m));
}

TEST(ParameterFacts, FourPeriodsPutEverySampleOnAZeroOfTheSine) {
    for (const SamplingDemo& d : SamplingDemos) {
        SCOPED_TRACE(d.name);
        // Each sine summed into the pattern brings its residue: option 3's
        // spectrum gathers two sines' at zero frequency.
        const long double bound = d.demonstration == Demonstration::SamplingDemo1 ? 1e-17L : 2e-17L;
        const std::vector<Pause> pauses = SamplingPauses(d, 4);
        ASSERT_EQ(pauses.size(), 4u);
        ASSERT_EQ(pauses[0].n, 8);
        // The pattern (screen 1) and its spectrum (screen 2): rounding alone.
        long double pattern = 0, spectrum = 0;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                pattern = std::max(pattern, std::fabs(At(pauses[0].a.Re, i, j)));
                EXPECT_EQ(At(pauses[0].a.Im, i, j), 0.0L);
                spectrum = std::max(spectrum, MagnitudeAt(pauses[1].b, i, j));
            }
        EXPECT_LT(pattern, 1e-17L);
        EXPECT_LT(spectrum, bound);
        EXPECT_GT(pattern, 0.0L);  // rounding there is, which the display spreads over its levels
        // On screen, the largest value reads 0.00.
        const Shown shown =
            ShowOption(d.demonstration == Demonstration::SamplingDemo1 ? '2' : '3', 4, Steps(FirstPeriods, 4));
        ASSERT_EQ(shown.frames.size(), 4u);
        EXPECT_TRUE(LabelIs(shown.frames[0], 0, 15, " 0.00"));
        EXPECT_TRUE(LabelIs(shown.frames[1], 1, 15, " 0.00"));
    }
}

// The elements of a centred 8 x 8 spectrum within a millionth of its largest.
std::set<std::pair<int, int>> Peaks(const Field& spectrum) {
    long double largest = 0;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) largest = std::max(largest, MagnitudeAt(spectrum, i, j));
    std::set<std::pair<int, int>> peaks;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            if (MagnitudeAt(spectrum, i, j) > largest * (1 - 1e-6L)) peaks.insert({i, j});
    return peaks;
}

TEST(ParameterFacts, MorePeriodsThanFourAliasToFewerWithTheSignReversed) {
    for (const SamplingDemo& d : SamplingDemos)
        for (auto [m, alias] : {std::pair{5, 3}, {6, 2}, {7, 1}}) {
            SCOPED_TRACE(std::string(d.name) + ", " + PeriodsText(m) + " against " + PeriodsText(alias));
            const std::vector<Pause> high = SamplingPauses(d, m);
            const std::vector<Pause> low = SamplingPauses(d, alias);
            ASSERT_EQ(high.size(), 4u);
            ASSERT_EQ(low.size(), 4u);
            // Eight samples of m periods are those of 8 - m periods, negated.
            for (int i = 0; i < 8; ++i)
                for (int j = 0; j < 8; ++j)
                    ASSERT_NEAR(At(high[0].a.Re, i, j), -At(low[0].a.Re, i, j), 1e-15L) << i << "," << j;
            // So the spectrum's largest elements stand at the same places, as large.
            const Field& spectrum = high[1].b;
            const std::set<std::pair<int, int>> peaks = Peaks(spectrum);
            EXPECT_EQ(peaks, Peaks(low[1].b));
            EXPECT_EQ(peaks.size(), d.demonstration == Demonstration::SamplingDemo1 ? 2u : 4u);
            for (auto [i, j] : peaks) {
                EXPECT_NEAR(MagnitudeAt(spectrum, i, j), MagnitudeAt(low[1].b, i, j), 1e-15L) << i << "," << j;
                EXPECT_NEAR(MagnitudeAt(spectrum, i, j), 32.0L, 1e-9L) << i << "," << j;
            }
            // The peaks of m periods stand 8 - m either side of zero frequency.
            EXPECT_TRUE(peaks.count({4 - alias, 4}) == 1 && peaks.count({4 + alias, 4}) == 1);
        }
}

// Option 4's last screen: the phase object's magnitude beside the raised field's.
const Frame& PhaseScreen4(const Shown& shown) { return shown.frames.at(3); }

TEST(ParameterFacts, NothingAddedLeavesThePhaseObjectUnseen) {
    const Shown shown = ShowOption('4', 4, Steps(FirstHalves, 0));
    ASSERT_EQ(shown.frames.size(), 4u);
    // Screen 4: the right image is the left one, level for level and label for label.
    EXPECT_EQ(ImageLevels(PhaseScreen4(shown), 1, 16), ImageLevels(PhaseScreen4(shown), 0, 16));
    EXPECT_TRUE(LabelIs(PhaseScreen4(shown), 1, 0, " 0.00"));
    EXPECT_TRUE(LabelIs(PhaseScreen4(shown), 1, 15, " 3.16"));  // sqrt 10, the largest as on the left
    // Screen 3: the imaginary part is the phase object's, as on screen 1.
    EXPECT_EQ(ImageLevels(shown.frames[2], 1, 16), ImageLevels(shown.frames[0], 1, 16));
    // And in the fields, the magnitudes are the same bits.
    const std::vector<Pause> pauses = PausesOf(Demonstration::PhaseContrast, PhaseContrast, 4, Steps(FirstHalves, 0));
    ASSERT_EQ(pauses.size(), 4u);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            ASSERT_EQ(MagnitudeAt(pauses[3].b, i, j), MagnitudeAt(pauses[3].a, i, j)) << i << "," << j;
}

TEST(ParameterFacts, MinusTwoReversesTheContrastOfTheRows) {
    // In the square, at 2 the even rows (sqrt 26) outshine the odd (sqrt 18);
    // at -2 the odd rows (sqrt 10) outshine the even (sqrt 2).
    struct Case {
        int halves;
        int even, odd, ground;  // the levels of the right image of screen 4
    };
    for (const Case c : {Case{4, 15, 10, 0}, Case{-4, 0, 15, 5}}) {
        SCOPED_TRACE(AddedText(c.halves));
        const Shown shown = ShowOption('4', 4, Steps(FirstHalves, c.halves));
        ASSERT_EQ(shown.frames.size(), 4u);
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                const bool inside = i >= 4 && i <= 11 && j >= 4 && j <= 11;
                const int want = !inside ? c.ground : j % 2 == 0 ? c.even : c.odd;
                ASSERT_EQ(CellLevel(PhaseScreen4(shown), 1, 16, i, j), want) << i << "," << j;
            }
    }
}

std::vector<Pause> FilterPauses(int h, bool pass) {
    std::vector<std::uint8_t> keys = Steps(FirstHalfWidth, h);
    if (pass) keys.push_back(ScanCode(ExtendedKey::Up));
    return PausesOf(Demonstration::AmplitudeFilter, AmplitudeFilter, 8, keys);
}

TEST(ParameterFacts, NoBlockStoppedLeavesTheSpectrumAsItIs) {
    const std::vector<Pause> pauses = FilterPauses(0, false);
    ASSERT_EQ(pauses.size(), 8u);
    for (int pass = 0; pass <= 1; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        const Field& spectrum = pauses[4 * pass + 1].b;  // screen 2: the raised grating's spectrum
        const Field& filtered = pauses[4 * pass + 2].b;  // screen 3: after the mask
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                ASSERT_EQ(At(filtered.Re, i, j), At(spectrum.Re, i, j)) << i << "," << j;
                ASSERT_EQ(At(filtered.Im, i, j), At(spectrum.Im, i, j)) << i << "," << j;
            }
    }
}

TEST(ParameterFacts, ATwoByTwoBlockPassedLeavesTheMeanAlone) {
    const std::vector<Pause> pauses = FilterPauses(1, true);
    ASSERT_EQ(pauses.size(), 8u);
    for (int pass = 0; pass <= 1; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        const Field& image = pauses[4 * pass + 3].a;  // screen 4: the filtered image
        const long double mean = 12 + 2 * pass;       // of the raised grating
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                // The inverse of a centred spectrum alternates the sign; its magnitude is the mean.
                ASSERT_NEAR(MagnitudeAt(image, i, j), mean, 1e-9L) << i << "," << j;
                ASSERT_NEAR(At(image.Im, i, j), 0.0L, 1e-9L) << i << "," << j;
            }
    }
    // On screen, a flat image: one level, every label the mean.
    const Shown shown = ShowOption('5', 8, {ScanCode(ExtendedKey::Up)});
    ASSERT_EQ(shown.frames.size(), 8u);
    for (int pass = 0; pass <= 1; ++pass) {
        const Frame& f = shown.frames[4 * pass + 3];
        const std::string mean = pass == 0 ? "12.00" : "14.00";
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) ASSERT_EQ(CellLevel(f, 0, 16, i, j), 15) << i << "," << j;
        for (int m : {0, 7, 15}) EXPECT_TRUE(LabelIs(f, 0, m, mean)) << "pass " << pass << ", label " << m;
    }
}

TEST(ParameterFacts, AFourteenBlockStoppedLeavesTheOuterRingAndTheGrating) {
    const std::vector<Pause> pauses = FilterPauses(7, false);
    ASSERT_EQ(pauses.size(), 8u);
    for (int pass = 0; pass <= 1; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        // Screen 3: nothing but the outer ring, where the grating's two peaks stand.
        const Field& filtered = pauses[4 * pass + 2].b;
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                const bool ring = i == 0 || i == 15 || j == 0 || j == 15;
                const bool peak = (i == 0 && j == 8) || (i == 8 && j == 0);
                if (!ring) {
                    ASSERT_EQ(MagnitudeAt(filtered, i, j), 0.0L) << i << "," << j;
                } else {
                    ASSERT_NEAR(MagnitudeAt(filtered, i, j), peak ? 256.0L : 0.0L, 1e-9L) << i << "," << j;
                }
            }
        // Screen 4: the grating without its offset, (-1)^i + (-1)^j.
        const Field& image = pauses[4 * pass + 3].a;
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                ASSERT_NEAR(At(image.Re, i, j), (i % 2 ? -1 : 1) + (j % 2 ? -1 : 1), 1e-9L) << i << "," << j;
                ASSERT_NEAR(At(image.Im, i, j), 0.0L, 1e-9L) << i << "," << j;
            }
    }
}

}  // namespace
