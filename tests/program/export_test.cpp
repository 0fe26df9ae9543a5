// The built program's --export: every screen of options 2 to 5 as a PNG image
// equal to the frame a straight run draws, captioned; the index pages list
// them in order; option 1's lists as CSV, equal to what option 1 prints, its
// picture as option 1 draws it and its three sounds as WAV files at their
// pitches; the refusals and failures say why in one line, with their status,
// and leave no file under a final name.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "demos/sampling_lab.h"
#include "graph/screen.h"
#include "tests/support/child_process.h"
#include "tests/support/kitty_reader.h"
#include "tests/support/pcm_spectrum.h"
#include "tests/support/straight_runs.h"

namespace {

namespace fs = std::filesystem;
using support::PipeOptions;
using support::RunWithPipes;

// A directory of the test's own, gone afterwards.
class Scratch {
public:
    // The process id keeps test programs running side by side apart, the counter the directories
    // within one of them. Anything left under the same name by an earlier process is removed
    // first, so the directory starts empty.
    Scratch() : path_(fs::path(::testing::TempDir()) / ("export-" + std::to_string(::getpid()) + "-" + Next())) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Also reached when an ASSERT fails, since that returns from the test body in the ordinary
    // way.
    ~Scratch() { fs::remove_all(path_); }
    // Two copies would share one directory, and the first to go would delete it under the other.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& Path() const { return path_; }

private:
    static std::string Next() {
        static int n = 0;
        return std::to_string(++n);
    }
    fs::path path_;
};

// Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
// string, so callers see it as a difference in content and not as an error of its own.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> ReadBytes(const fs::path& path) {
    const std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

// Every name in the directory, hidden ones included.
std::set<std::string> Names(const fs::path& directory) {
    std::set<std::string> names;
    // A directory that was never made counts as an empty one, so the failure cases can compare
    // with an empty set whether or not the export got as far as making it.
    if (!fs::is_directory(directory)) return names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
    return names;
}

// Runs the program to its end with a bound of two minutes, as a whole lesson is 20 images besides
// the lists and pages. Callers check timedOut before they look at the status.
support::Finished Export(std::vector<std::string> arguments) {
    PipeOptions o;
    o.arguments = std::move(arguments);
    o.bound = std::chrono::seconds(120);
    return RunWithPipes(o);
}

// The screens of `option` a straight run from `values` draws, held to the
// files `stem`-screenK.png: indices, colours and caption.
void ExpectScreens(const fs::path& directory, const std::string& stem, const support::OptionScreens& run) {
    // The straight run decides how many files are looked at, and files count from 1 where frames
    // count from 0: frames[0] of option2 is held to option2-screen1.png. Extra files go unnoticed
    // here; the whole-lesson test finds them by comparing the directory's names.
    for (std::size_t k = 0; k < run.frames.size(); ++k) {
        const std::string name = stem + "-screen" + std::to_string(k + 1) + ".png";
        SCOPED_TRACE(name);
        // A failed ASSERT leaves this helper only: the remaining screens of this stem are skipped,
        // and the calling test goes on.
        ASSERT_TRUE(fs::exists(directory / name));
        const auto png = support::ReadIndexedPng(ReadBytes(directory / name));
        ASSERT_EQ(png.width, graph::Width);
        ASSERT_EQ(png.height, graph::Height);
        // The form of std::equal with both ends compares the lengths as well. Wrapped in
        // EXPECT_TRUE it reports one line on failure instead of printing two whole pictures.
        EXPECT_TRUE(std::equal(png.indices.begin(), png.indices.end(), run.frames[k].begin(), run.frames[k].end()))
            << "the image is not the frame";
        // Flattened to red, green, blue for each colour in turn, the order of a PNG palette. The
        // vectors must match in length too, so a palette padded with further entries would fail.
        std::vector<unsigned char> palette;
        for (const auto& c : graph::Palette) palette.insert(palette.end(), {c.r, c.g, c.b});
        EXPECT_EQ(png.palette, palette);
        EXPECT_EQ(png.texts.at("Description"), run.captions[k]);
    }
}

// The numbers option 1 prints for the pair, as the program prints them.
struct PrintedLists {
    // Kept as the printed words, not as numbers, so the CSV has to show the very same digits and
    // no rounding can hide a difference.
    std::vector<std::string> sampled, actual, retrieved;
};

// Splits at any run of white space, so the column spacing of the printed lists does not matter; a
// blank line gives no words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Plays a piped menu session: for 5 and 10 the input is 1, 5, 10, an empty line, then 0 to end.
// The lists are picked out of the output by the headings above them.
PrintedLists Printed(int samples, int intermediate) {
    PipeOptions o;
    o.input = "1\n" + std::to_string(samples) + "\n" + std::to_string(intermediate) + "\n\n0\n";
    const auto f = RunWithPipes(o);
    EXPECT_EQ(f.status, 0);
    PrintedLists lists;
    std::istringstream out(f.out);
    std::string line;
    // The list that the coming line belongs to, or null while no heading has just been seen.
    std::vector<std::string>* next = nullptr;
    while (std::getline(out, line)) {
        // Has to come before the heading checks: after them, a heading would be taken at once as
        // its own list of numbers.
        if (next) {
            *next = Words(line);
            next = nullptr;
        }
        // Only the end of the line is compared, so other text may stand before the heading on the
        // same line.
        if (line.ends_with("Sampled sine wave data:")) next = &lists.sampled;
        if (line.ends_with("Actual intermediate values for sine wave:")) next = &lists.actual;
        if (line.ends_with("Intermediate values retrieved using the Sampling Theorem:")) next = &lists.retrieved;
    }
    return lists;
}

// Builds the expected file from a separate option 1 session with the same counts, then compares it
// whole, header and last newline included.
void ExpectLists(const fs::path& csv, int samples, int intermediate) {
    SCOPED_TRACE(csv.filename().string());
    const PrintedLists printed = Printed(samples, intermediate);
    // Without this, a heading that was not found would leave an empty list, and the expected file
    // would shrink to its header.
    ASSERT_EQ(printed.actual.size(), static_cast<std::size_t>(intermediate));
    std::string expected = "index,sampled,actual,retrieved\n";
    // There are as many rows as intermediate values, and the sampled column runs out first: with 5
    // samples and 10 values, rows 0 to 4 have all four fields, and row 5 starts with "5,," before
    // its actual value.
    for (std::size_t n = 0; n < printed.actual.size(); ++n)
        expected += std::to_string(n) + "," + (n < printed.sampled.size() ? printed.sampled[n] : "") + "," +
                    printed.actual[n] + "," + printed.retrieved[n] + "\n";
    EXPECT_EQ(ReadText(csv), expected);
}

// The files of option 1 at one count pair and set of values, by their stem
// ("option1-5-10"): its lists, its picture and its three sounds.
std::set<std::string> LabFiles(const std::string& stem) {
    return {stem + ".csv", stem + ".png", stem + "-signal.wav", stem + "-held.wav", stem + "-rebuilt.wav"};
}

// Option 1's picture in the file `stem`.png: the frame and caption given.
void ExpectPicture(const fs::path& directory, const std::string& stem, const graph::Frame& frame,
                   const std::string& caption) {
    SCOPED_TRACE(stem + ".png");
    ASSERT_TRUE(fs::exists(directory / (stem + ".png")));
    const auto png = support::ReadIndexedPng(ReadBytes(directory / (stem + ".png")));
    ASSERT_EQ(png.width, graph::Width);
    ASSERT_EQ(png.height, graph::Height);
    EXPECT_TRUE(std::equal(png.indices.begin(), png.indices.end(), frame.begin(), frame.end()))
        << "the image is not the frame";
    EXPECT_EQ(png.texts.at("Description"), caption);
}

std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int k = size - 1; k >= 0; --k) v = v << 8 | bytes[at + static_cast<std::size_t>(k)];
    return v;
}

// A sound file: 16-bit mono PCM at 44,000 Hz, a second long; its strongest
// frequency over 44 windows (a fifth of a second, 5 Hz a bin) past the fade-in.
double StrongestInWav(const fs::path& wav) {
    SCOPED_TRACE(wav.filename().string());
    const std::vector<unsigned char> bytes = ReadBytes(wav);
    constexpr int Rate = 44000;
    EXPECT_EQ(bytes.size(), 44u + 2 * Rate);
    if (bytes.size() != 44u + 2 * Rate) return 0;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Little(bytes, 20, 2), 1u);  // PCM
    EXPECT_EQ(Little(bytes, 22, 2), 1u);  // one channel
    EXPECT_EQ(Little(bytes, 24, 4), static_cast<std::uint32_t>(Rate));
    EXPECT_EQ(Little(bytes, 34, 2), 16u);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    const std::vector<std::int16_t> samples = support::LittleEndianSamples(std::span(bytes).subspan(44));
    return support::StrongestFrequency(std::span(samples).subspan(400, 44 * 200), Rate);
}

// The images an index refers to, in order, by the pattern that finds them.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    // Collects the first capture group, so a pattern needs one. The iterator refers to the text
    // and the pattern without copying them; both are the caller's and outlive the loop.
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

// A menu key with the number of screens its option shows.
struct Option {
    char key;
    int screens;
};
// In menu order, which is also the order expected in the index pages; 4 + 4 + 4 + 8 gives the 20
// images checked below.
constexpr Option Options[] = {{'2', 4}, {'3', 4}, {'4', 4}, {'5', 8}};

TEST(ProgramExport, WholeLessonAsTheStraightRunsDrawIt) {
    Scratch scratch;
    const fs::path out = scratch.Path() / "lesson";  // made by the export
    const auto f = Export({"--export", out.string()});
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.out, "");

    std::set<std::string> expected = {"index.html", "index.md"};
    std::vector<std::string> images, captions;
    for (const Option& o : Options) {
        const auto run = support::StraightRun(o.key);
        ExpectScreens(out, std::string("option") + o.key, run);
        for (int k = 1; k <= o.screens; ++k) {
            images.push_back(std::string("option") + o.key + "-screen" + std::to_string(k) + ".png");
            expected.insert(images.back());
        }
        captions.insert(captions.end(), run.captions.begin(), run.captions.end());
    }
    // Option 1 at each pair: its picture as option 1 shows it beside the
    // lists, after the other options' screens.
    for (const auto& [s, i] : {std::pair{5, 10}, {10, 10}, {20, 40}}) {
        const std::string stem = "option1-" + std::to_string(s) + "-" + std::to_string(i);
        const auto run = support::SamplingPictureRun(s, i);
        ASSERT_EQ(run.frames.size(), 1u);
        ExpectPicture(out, stem, run.frames[0], run.captions[0]);
        images.push_back(stem + ".png");
        captions.push_back(run.captions[0]);
        expected.merge(LabFiles(stem));
    }
    EXPECT_EQ(Names(out), expected);  // nothing else, no temporary left behind
    ASSERT_EQ(images.size(), 23u);

    // The pages: all 23 in order, each with its caption as text and alt text.
    const std::string html = ReadText(out / "index.html");
    EXPECT_EQ(Matches(html, std::regex("<img src=\"([^\"]+)\"")), images);
    EXPECT_EQ(Matches(html, std::regex("alt=\"([^\"]*)\"")), captions);
    EXPECT_EQ(Matches(html, std::regex("<figcaption>([^<]*)</figcaption>")), captions);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
    const std::string md = ReadText(out / "index.md");
    EXPECT_EQ(Matches(md, std::regex("!\\[[^\\]]*\\]\\(([^)]+)\\)")), images);
    EXPECT_EQ(Matches(md, std::regex("!\\[([^\\]]*)\\]")), captions);
    EXPECT_EQ(Matches(md, std::regex("\\)\n\n([^\n]+)\n")), captions);
    // Where the values do not act yet, the caption that says so; the headings
    // the options' names alone.
    EXPECT_EQ(Matches(html, std::regex("<h2 id=\"option[2-5]\">([^<]*)</h2>")),
              (std::vector<std::string>{"Option 2: 2-D Sampling Theorem Demo 1",
                                        "Option 3: 2-D Sampling Theorem Demo 2", "Option 4: Phase Contrast",
                                        "Option 5: Amplitude Filter"}));
    EXPECT_NE(html.find("<figcaption>Phase Contrast - screen 1 of 4: 2i added (the constant acts from screen 3): "),
              std::string::npos);
    EXPECT_NE(md.find("\n\nAmplitude Filter - screen 5 of 8: 2 x 2 block, stop (the mask acts from screen 7): "),
              std::string::npos);

    for (const auto& [s, i] : {std::pair{5, 10}, {10, 10}, {20, 40}}) {
        const std::string stem = "option1-" + std::to_string(s) + "-" + std::to_string(i);
        ExpectLists(out / (stem + ".csv"), s, i);
        // One period: every sound at 220 Hz; the pages name each file.
        for (const char* part : {"-signal.wav", "-held.wav", "-rebuilt.wav"}) {
            EXPECT_DOUBLE_EQ(StrongestInWav(out / (stem + part)), 220);
            EXPECT_NE(html.find("<a href=\"" + stem + part + "\">"), std::string::npos) << stem + part;
            EXPECT_NE(md.find("](" + stem + part + ")"), std::string::npos) << stem + part;
        }
        EXPECT_NE(html.find("<a href=\"" + stem + ".csv\">"), std::string::npos);
        EXPECT_NE(md.find("](" + stem + ".csv)"), std::string::npos);
    }
}

TEST(ProgramExport, CountsGivenAreTheListsExported) {
    Scratch scratch;
    const fs::path& out = scratch.Path();  // there already: filled
    // The counts come before --export here, so the order of the options is tried as well. 7/7 is
    // the case of equal counts, which leaves no sampled field empty, and 1/200 touches both ends
    // of the allowed range.
    const auto f = Export({"--counts", "3/10,7/7,1/200,3/10", "--export", out.string()});
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.err, "");
    const auto names = Names(out);
    std::set<std::string> lists;
    for (const auto& n : names)
        if (n.ends_with(".csv")) lists.insert(n);
    // The pair 3/10 was given twice and makes one file.
    EXPECT_EQ(lists, (std::set<std::string>{"option1-3-10.csv", "option1-7-7.csv", "option1-1-200.csv"}));
    ExpectLists(out / "option1-3-10.csv", 3, 10);
    ExpectLists(out / "option1-7-7.csv", 7, 7);
    ExpectLists(out / "option1-1-200.csv", 1, 200);
    const std::string html = ReadText(out / "index.html");
    EXPECT_LT(html.find("href=\"option1-3-10.csv\""), html.find("href=\"option1-7-7.csv\""));
    // 5/10 is one of the default pairs: counts that are given replace the defaults and do not add
    // to them.
    EXPECT_EQ(html.find("option1-5-10.csv"), std::string::npos);
}

// The values given: those screens too, beside the starting ones, as a
// straight run from those values draws them, under a heading that names them.
TEST(ProgramExport, SetValuesExportThoseScreensToo) {
    struct Case {
        std::vector<std::string> settings;
        char option;
        std::string stem;
        LessonValues values;
        std::string heading;
    };
    const Case cases[] = {
        {{"periods=3"}, '2', "option2-periods3", {3, 0}, "Option 2: 2-D Sampling Theorem Demo 1 (periods3)"},
        {{"periods=3"}, '3', "option3-periods3", {3, 0}, "Option 3: 2-D Sampling Theorem Demo 2 (periods3)"},
        {{"constant=1.5"}, '4', "option4-constant1.5", {3, 0}, "Option 4: Phase Contrast (constant1.5)"},
        {{"constant=-0.5"}, '4', "option4-constant-0.5", {-1, 0}, "Option 4: Phase Contrast (constant-0.5)"},
        {{"block=4", "mask=pass"},
         '5',
         "option5-block4-pass",
         {2, PassMask},
         "Option 5: Amplitude Filter (block4-pass)"},
        {{"mask=pass"}, '5', "option5-block2-pass", {1, PassMask}, "Option 5: Amplitude Filter (block2-pass)"},
        {{"block=0"}, '5', "option5-block0-stop", {0, StopMask}, "Option 5: Amplitude Filter (block0-stop)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        Scratch scratch;
        std::vector<std::string> arguments = {"--export", scratch.Path().string()};
        for (const auto& s : c.settings) arguments.insert(arguments.end(), {"--set", s});
        const auto f = Export(arguments);
        ASSERT_FALSE(f.timedOut);
        ASSERT_EQ(f.status, 0) << f.err;
        const auto run = support::StraightRun(c.option, c.values);
        ExpectScreens(scratch.Path(), c.stem, run);
        ExpectScreens(scratch.Path(), std::string("option") + c.option, support::StraightRun(c.option));
        const std::string html = ReadText(scratch.Path() / "index.html");
        EXPECT_NE(html.find("<img src=\"" + c.stem + "-screen1.png\" width=\"640\" height=\"480\" alt=\"" +
                            run.captions[0] + "\">"),
                  std::string::npos);
        EXPECT_NE(html.find("<h2 id=\"" + c.stem + "\">" + c.heading + "</h2>"), std::string::npos);
        EXPECT_NE(html.find("<li><a href=\"#" + c.stem + "\">" + c.heading + "</a></li>"), std::string::npos);
        EXPECT_NE(ReadText(scratch.Path() / "index.md").find("\n## " + c.heading + "\n"), std::string::npos);
    }
}

// Option 1's values given: besides each pair's first values, those too, under
// a stem that names them: the lists of that signal, its picture as option 1
// draws it and its sounds, named in the pages.
TEST(ProgramExport, SetLabValuesExportThoseCasesToo) {
    struct Case {
        std::vector<std::string> settings;
        std::string valuesName;
        std::int16_t periods, phaseStep;
        LabRebuild kind;
        std::string heading;
        std::vector<std::string> keys;  // that take option 1's picture there
    };
    const Case cases[] = {
        {{"frequency=5"},
         "frequency5-phase0-sum",
         5,
         0,
         LabRebuild::Sum,
         "5 periods, phase 0 degrees, sinc sum",
         {"Up", "Up", "Up", "Up"}},
        {{"phase=90"},
         "frequency1-phase90-sum",
         1,
         6,
         LabRebuild::Sum,
         "1 period, phase 90 degrees, sinc sum",
         {"PageUp", "PageUp", "PageUp", "PageUp", "PageUp", "PageUp"}},
        {{"rebuild=periodic"},
         "frequency1-phase0-periodic",
         1,
         0,
         LabRebuild::Periodic,
         "1 period, phase 0 degrees, periodic sum",
         {"R"}},
        {{"phase=345", "frequency=3", "rebuild=periodic"},
         "frequency3-phase345-periodic",
         3,
         23,
         LabRebuild::Periodic,
         "3 periods, phase 345 degrees, periodic sum",
         {"Up", "Up", "PageDown", "R"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valuesName);
        Scratch scratch;
        std::vector<std::string> arguments = {"--export", scratch.Path().string(), "--counts", "8/200"};
        for (const auto& s : c.settings) arguments.insert(arguments.end(), {"--set", s});
        const auto f = Export(arguments);
        ASSERT_FALSE(f.timedOut);
        ASSERT_EQ(f.status, 0) << f.err;
        const std::string stem = "option1-8-200-" + c.valuesName;
        const auto names = Names(scratch.Path());
        for (const auto& name : LabFiles(stem)) EXPECT_TRUE(names.contains(name)) << name;
        for (const auto& name : LabFiles("option1-8-200")) EXPECT_TRUE(names.contains(name)) << name;

        // The lists: the signal sin(2 pi f x + phase) at the 8 samples and
        // the 200 points, as option 1 writes numbers; the periodic sum
        // rebuilds a signal below 4 periods exactly.
        const double phase = c.phaseStep * std::numbers::pi / 12;
        std::istringstream csv(ReadText(scratch.Path() / (stem + ".csv")));
        std::string line;
        ASSERT_TRUE(std::getline(csv, line));
        EXPECT_EQ(line, "index,sampled,actual,retrieved");
        int rows = 0;
        for (; std::getline(csv, line); ++rows) {
            double n = 0, sampled = 0, actual = 0, retrieved = 0;
            char comma = 0;
            std::istringstream row(line);
            row >> n >> comma;
            if (rows < 8) row >> sampled;
            row >> comma >> actual >> comma >> retrieved;
            ASSERT_TRUE(row) << line;
            EXPECT_EQ(n, rows);
            const double x = (rows + 0.5) / 200;
            EXPECT_NEAR(actual, std::sin(2 * std::numbers::pi * c.periods * x + phase), 0.0006) << line;
            if (rows < 8) {
                EXPECT_NEAR(sampled, std::sin(2 * std::numbers::pi * c.periods * rows / 8 + phase), 0.0006) << line;
            }
            if (c.kind == LabRebuild::Periodic) {
                EXPECT_NEAR(retrieved, actual, 0.0011) << line;
            }
        }
        EXPECT_EQ(rows, 200);

        // The picture as option 1 shows it after keys that take it to these
        // values, and the pages naming it with its caption and sounds.
        const support::OptionOnePicture shown = support::OptionOneAfter(8, 200, c.keys);
        const std::string& caption = shown.caption;
        ExpectPicture(scratch.Path(), stem, shown.frame, caption);
        const std::string html = ReadText(scratch.Path() / "index.html");
        const std::string heading = "8 samples, 200 intermediate values, " + c.heading;
        EXPECT_NE(html.find("<h3 id=\"" + stem + "\">" + heading + "</h3>\n<figure>\n<img src=\"" + stem +
                            ".png\" width=\"640\" height=\"480\" alt=\"" + caption + "\">"),
                  std::string::npos);
        const std::string md = ReadText(scratch.Path() / "index.md");
        EXPECT_NE(md.find("\n### " + heading + "\n\n![" + caption + "](" + stem + ".png)\n"), std::string::npos);
        for (const char* part : {"-signal.wav", "-held.wav", "-rebuilt.wav"}) {
            EXPECT_NE(html.find("<a href=\"" + stem + part + "\">"), std::string::npos) << part;
            EXPECT_NE(md.find("](" + stem + part + ")"), std::string::npos) << part;
        }
        EXPECT_DOUBLE_EQ(StrongestInWav(scratch.Path() / (stem + "-signal.wav")), 220.0 * c.periods);
    }
}

// The sounds heard: the signal at 220 f Hz, the samples held and the rebuild
// at 220 times the alias, by either rebuild.
TEST(ProgramExport, SoundsAtTheSignalsAndTheAliasesPitch) {
    struct Case {
        int samples, points, periods;
        double signal, rebuilt;  // Hz
    };
    const Case cases[] = {
        {8, 200, 1, 220, 220},   // well sampled
        {8, 200, 3, 660, 660},   // well sampled
        {8, 200, 5, 1100, 660},  // aliased: 5 sampled 8 times look like 3
        {3, 120, 2, 440, 220},   // aliased: 2 sampled 3 times look like 1
    };
    for (const char* rebuild : {"sum", "periodic"}) {
        for (const Case& c : cases) {
            const std::string valuesName = "frequency" + std::to_string(c.periods) + "-phase0-" + rebuild;
            SCOPED_TRACE(std::to_string(c.samples) + "/" + std::to_string(c.points) + " " + valuesName);
            Scratch scratch;
            const std::string counts = std::to_string(c.samples) + "/" + std::to_string(c.points);
            const auto f =
                Export({"--export", scratch.Path().string(), "--counts", counts, "--set",
                        "frequency=" + std::to_string(c.periods), "--set", std::string("rebuild=") + rebuild});
            ASSERT_FALSE(f.timedOut);
            ASSERT_EQ(f.status, 0) << f.err;
            const fs::path stem = scratch.Path() / ("option1-" + std::to_string(c.samples) + "-" +
                                                    std::to_string(c.points) + "-" + valuesName);
            EXPECT_DOUBLE_EQ(StrongestInWav(stem.string() + "-signal.wav"), c.signal);
            EXPECT_DOUBLE_EQ(StrongestInWav(stem.string() + "-held.wav"), c.rebuilt);
            EXPECT_DOUBLE_EQ(StrongestInWav(stem.string() + "-rebuilt.wav"), c.rebuilt);
        }
    }
}

// Refused and failed exports: one line on standard error, the status, and no
// file of the export's under its final name (nor a temporary one).
TEST(ProgramExport, RefusalsAndFailuresSayWhyAndLeaveNothing) {
    Scratch scratch;
    const fs::path out = scratch.Path() / "out";
    const fs::path aFile = scratch.Path() / "a-file";
    std::ofstream(aFile) << "not a directory\n";
    const std::string dir = out.string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;  // the whole line, without the program's name
        rlim_t fileSizeLimit = RLIM_INFINITY;
    };
    const std::string usage = " (see fourier-tutor --help)\n";
    const Case cases[] = {
        // Usage errors.
        {{"--export"}, 2, "--export needs a value" + usage},
        {{"--export", ""}, 2, "--export needs a directory" + usage},
        {{"--export", "--counts", "5/10"}, 2, "--export needs a value" + usage},
        {{"--counts", "5/10"}, 2, "--counts and --set need --export DIR" + usage},
        {{"--export", dir, "--export", dir}, 2, "--export given twice" + usage},
        {{"--export", dir, "--colour"}, 2, "unexpected argument '--colour'" + usage},
        {{"--export", dir, "--counts", "5-10"}, 2, "bad --counts '5-10': each pair is S/I, two whole numbers" + usage},
        {{"--export", dir, "--counts", "5/10,"}, 2, "bad --counts '': each pair is S/I, two whole numbers" + usage},
        {{"--export", dir, "--counts", "5/x"}, 2, "bad --counts '5/x': each pair is S/I, two whole numbers" + usage},
        {{"--export", dir, "--counts", "0/10"}, 2, "bad --counts '0/10': the counts run from 1 to 200" + usage},
        {{"--export", dir, "--counts", "5/201"}, 2, "bad --counts '5/201': the counts run from 1 to 200" + usage},
        {{"--export", dir, "--counts", "10/5"},
         2,
         "bad --counts '10/5': the intermediate values must be at least as many as the samples" + usage},
        {{"--export", dir, "--set", "periods=8"},
         2,
         "bad --set periods=8: periods are a whole number from 1 to 7" + usage},
        {{"--export", dir, "--set", "periods=0"},
         2,
         "bad --set periods=0: periods are a whole number from 1 to 7" + usage},
        {{"--export", dir, "--set", "constant=4.5"},
         2,
         "bad --set constant=4.5: the constant runs from -4 to 4 in steps of 0.5" + usage},
        {{"--export", dir, "--set", "constant=0.3"},
         2,
         "bad --set constant=0.3: the constant runs from -4 to 4 in steps of 0.5" + usage},
        {{"--export", dir, "--set", "block=3"}, 2, "bad --set block=3: the block is 0, 2, 4 ... 14 wide" + usage},
        {{"--export", dir, "--set", "block=16"}, 2, "bad --set block=16: the block is 0, 2, 4 ... 14 wide" + usage},
        {{"--export", dir, "--set", "mask=open"}, 2, "bad --set mask=open: the mask is stop or pass" + usage},
        {{"--export", dir, "--set", "frequency=0"},
         2,
         "bad --set frequency=0: the frequency is a whole number of periods from 1 to 20" + usage},
        {{"--export", dir, "--set", "frequency=21"},
         2,
         "bad --set frequency=21: the frequency is a whole number of periods from 1 to 20" + usage},
        {{"--export", dir, "--set", "frequency=2.5"},
         2,
         "bad --set frequency=2.5: the frequency is a whole number of periods from 1 to 20" + usage},
        {{"--export", dir, "--set", "phase=7"}, 2, "bad --set phase=7: the phase is 0, 15, 30 ... 345 degrees" + usage},
        {{"--export", dir, "--set", "phase=360"},
         2,
         "bad --set phase=360: the phase is 0, 15, 30 ... 345 degrees" + usage},
        {{"--export", dir, "--set", "phase=-15"},
         2,
         "bad --set phase=-15: the phase is 0, 15, 30 ... 345 degrees" + usage},
        {{"--export", dir, "--set", "rebuild=fourier"},
         2,
         "bad --set rebuild=fourier: the rebuild is sum or periodic" + usage},
        {{"--export", dir, "--set", "colour=1"},
         2,
         "unknown --set name 'colour' (periods, constant, block, mask, frequency, phase or rebuild)" + usage},
        // Failures to write.
        {{"--export", (scratch.Path() / "missing" / "out").string()},
         1,
         "cannot create directory '" + (scratch.Path() / "missing" / "out").string() +
             "': No such file or directory\n"},
        {{"--export", (aFile / "out").string()},
         1,
         "cannot create directory '" + (aFile / "out").string() + "': Not a directory\n"},
        {{"--export", aFile.string()}, 1, "cannot export to '" + aFile.string() + "': Not a directory\n"},
        // A disk that fills: the first image, then the Markdown index (every
        // image and list written before it) do not fit.
        {{"--export", dir}, 1, "cannot write '" + dir + "/option2-screen1.png': File too large\n", 1000},
        {{"--export", dir}, 1, "cannot write '" + dir + "/index.md': File too large\n", 9000},
        // And where the pages fit, option 1's first sound does not.
        {{"--export", dir}, 1, "cannot write '" + dir + "/option1-5-10-signal.wav': File too large\n", 60000},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += " '" + a + "'";
        SCOPED_TRACE("arguments:" + shown + " file size limit " + std::to_string(c.fileSizeLimit));
        fs::remove_all(out);
        PipeOptions o;
        o.arguments = c.arguments;
        o.bound = std::chrono::seconds(120);
        const rlim_t limit = c.fileSizeLimit;
        o.inChild = [limit] {
            if (limit == RLIM_INFINITY) return;
            // SIGXFSZ as a shell leaves it: the program itself makes a write
            // beyond the limit fail with EFBIG, as one to a full disk fails.
            (void)std::signal(SIGXFSZ, SIG_DFL);
            const rlimit l{limit, limit};
            (void)::setrlimit(RLIMIT_FSIZE, &l);
        };
        const auto f = RunWithPipes(o);
        ASSERT_FALSE(f.timedOut);
        EXPECT_EQ(f.status, c.status);
        EXPECT_EQ(f.err, "fourier-tutor: " + c.err);
        EXPECT_EQ(f.out, "");
        EXPECT_FALSE(fs::exists(out)) << "a refused export makes no directory, a failed one removes it";
        EXPECT_EQ(ReadText(aFile), "not a directory\n");
        EXPECT_FALSE(fs::exists(scratch.Path() / "missing"));
    }
}

// ---- Over an earlier export, and ended by a signal ---------------------------

// Every name in the directory, hidden ones too, with its bytes; "<directory>"
// for a directory.
std::map<std::string, std::string> Contents(const fs::path& directory) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(directory))
        contents[entry.path().filename().string()] =
            entry.is_directory() ? std::string("<directory>") : ReadText(entry.path());
    return contents;
}

// What differs between two directories' contents, name by name; empty where
// nothing does.
std::string Differences(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
    std::string said;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end()) said += "gone: " + name + "\n";
        else if (now->second != bytes) said += "changed: " + name + "\n";
    }
    for (const auto& entry : after)
        if (!before.contains(entry.first)) said += "new: " + entry.first + "\n";
    return said;
}

// An export into the directory, each file then given a last line of its own:
// none of them is what a later export writes under its name.
void EarlierExport(const fs::path& directory) {
    const auto f = Export({"--export", directory.string()});
    ASSERT_EQ(f.status, 0) << f.err;
    for (const auto& entry : fs::directory_iterator(directory))
        std::ofstream(entry.path(), std::ios::app)
            << "\nkept from before: " << entry.path().filename().string() << "\n";
}

// The hidden files of exports being written (".NAME.PID.tmp") in the directory.
std::size_t Temporaries(const fs::path& directory) {
    std::size_t n = 0;
    for (const auto& name : Names(directory)) n += name.starts_with('.') && name.ends_with(".tmp");
    return n;
}

// A file made immutable, while this lives; false from Made() where the file
// system (or the user) cannot.
class Immutable {
public:
    explicit Immutable(const fs::path& file) : file_(file) {
        made_ = support::CommandOutput("chattr +i '" + file_.string() + "' 2>/dev/null && echo made") == "made\n";
    }
    ~Immutable() {
        if (made_) support::CommandOutput("chattr -i '" + file_.string() + "'");
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool Made() const { return made_; }

private:
    fs::path file_;
    bool made_ = false;
};

// An export that cannot put one of its files in place over an earlier export
// (a directory has taken the file's name, or the earlier file is immutable).
struct InTheWay {
    const char* name;
    const char* file;
    bool immutable;  // else a directory in its place
    const char* reason;
};
void PrintTo(const InTheWay& c, std::ostream* os) { *os << c.name; }

class ExportOverEarlier : public testing::TestWithParam<InTheWay> {};

// The failure says which file, in one line with status 1, and leaves the
// directory as it was: every earlier file byte for byte, the directory in
// the way too, and nothing of the failed export, its new names included.
TEST_P(ExportOverEarlier, FailsAndLeavesEveryEarlierFileAsItWas) {
    const InTheWay& c = GetParam();
    Scratch scratch;
    const fs::path out = scratch.Path() / "lesson";
    EarlierExport(out);
    std::unique_ptr<Immutable> immutable;
    if (c.immutable) {
        immutable = std::make_unique<Immutable>(out / c.file);
        if (!immutable->Made()) GTEST_SKIP() << "chattr +i does not work here";
    } else {
        fs::remove(out / c.file);
        fs::create_directory(out / c.file);
    }
    const auto before = Contents(out);
    const auto f = Export({"--export", out.string(), "--counts", "5/10,7/9", "--set", "periods=3"});
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.err, "fourier-tutor: cannot write '" + (out / c.file).string() + "': " + c.reason + "\n");
    EXPECT_EQ(Differences(before, Contents(out)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Program, ExportOverEarlier,
    testing::Values(InTheWay{"FirstImageADirectory", "option2-screen1.png", false, "Is a directory"},
                    InTheWay{"IndexADirectory", "index.html", false, "Is a directory"},
                    InTheWay{"LastFileADirectory", "option1-7-9-rebuilt.wav", false, "Is a directory"},
                    InTheWay{"ListImmutable", "option1-5-10.csv", true, "Operation not permitted"},
                    InTheWay{"IndexImmutable", "index.html", true, "Operation not permitted"},
                    InTheWay{"SoundImmutable", "option1-5-10-rebuilt.wav", true, "Operation not permitted"}),
    [](const auto& info) { return std::string(info.param.name); });

// Count pairs for an export of some seconds (over 18,000 lists), in one
// argument short enough for the system's limit on one.
std::string ManyCounts() {
    std::string counts;
    for (int i = 200; i >= 1; --i) {
        for (int s = 1; s <= i; ++s) {
            const std::string pair = std::to_string(s) + "/" + std::to_string(i);
            if (counts.size() + pair.size() + 1 > 125000) return counts;
            counts += (counts.empty() ? "" : ",") + pair;
        }
    }
    return counts;
}

// The large export started on a terminal of its own, with the signal's
// default action and no core file, as a shell starts it.
std::unique_ptr<support::PtyChild> LargeExport(const fs::path& out, int sig) {
    struct sigaction was {};
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(sig, &byDefault, &was);
    rlimit core{};
    ::getrlimit(RLIMIT_CORE, &core);
    const rlimit noCore{0, core.rlim_max};
    ::setrlimit(RLIMIT_CORE, &noCore);
    auto child = std::make_unique<support::PtyChild>(std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY"},
                                                     std::vector<std::string>{},
                                                     std::vector<std::string>{support::ProgramPath(), "--export",
                                                                              out.string(), "--counts", ManyCounts()});
    ::setrlimit(RLIMIT_CORE, &core);
    ::sigaction(sig, &was, nullptr);
    return child;
}

struct SignalCase {
    const char* name;
    int sig;
    bool earlier;  // into a directory holding an earlier export, else a new one
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class ExportSignalled : public testing::TestWithParam<SignalCase> {};

// A signal while the files are being written ends the export by that signal,
// with the directory as it was: none of the export's temporary files, the
// earlier files byte for byte, a directory the export made gone.
TEST_P(ExportSignalled, EndsByTheSignalLeavingTheDirectoryAsItWas) {
    const SignalCase& c = GetParam();
    Scratch scratch;
    const fs::path out = scratch.Path() / "lesson";
    if (c.earlier) EarlierExport(out);
    const auto before = c.earlier ? Contents(out) : std::map<std::string, std::string>{};
    const auto child = LargeExport(out, c.sig);
    ASSERT_TRUE(support::Eventually([&] { return Temporaries(out) > 0; }, std::chrono::seconds(120)))
        << "no temporary file appeared";
    child->Signal(c.sig);
    const auto f = child->Wait(std::chrono::seconds(120));
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.signal, c.sig);
    if (c.earlier) {
        EXPECT_EQ(Differences(before, Contents(out)), "");
    } else {
        EXPECT_FALSE(fs::exists(out)) << Names(out).size() << " names left";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, ExportSignalled,
    testing::Values(SignalCase{"Interrupt", SIGINT, false}, SignalCase{"Terminate", SIGTERM, false},
                    SignalCase{"HangUp", SIGHUP, false}, SignalCase{"Quit", SIGQUIT, false},
                    SignalCase{"InterruptOverEarlier", SIGINT, true}, SignalCase{"TerminateOverEarlier", SIGTERM, true},
                    SignalCase{"HangUpOverEarlier", SIGHUP, true}, SignalCase{"QuitOverEarlier", SIGQUIT, true}),
    [](const auto& info) { return std::string(info.param.name); });

// An export killed outright leaves its temporary files; the next export into
// the directory removes them, and only them: not those of a process still
// running, nor files of other names.
TEST(ProgramExport, TheNextExportRemovesWhatAKilledOneLeft) {
    Scratch scratch;
    const fs::path out = scratch.Path() / "lesson";
    pid_t killed = 0;
    {
        const auto child = LargeExport(out, SIGKILL);
        killed = child->Pid();
        ASSERT_TRUE(support::Eventually([&] { return Temporaries(out) > 0; }, std::chrono::seconds(120)))
            << "no temporary file appeared";
        child->Signal(SIGKILL);
        ASSERT_EQ(child->Wait(std::chrono::seconds(120)).signal, SIGKILL);
    }
    ASSERT_GT(Temporaries(out), 0u) << "the killed export left nothing to remove";
    const std::string running = ".index.html." + std::to_string(::getpid()) + ".tmp";
    const std::string otherName = ".notes.txt." + std::to_string(killed) + ".tmp";
    std::ofstream(out / running) << "being written\n";
    std::ofstream(out / otherName) << "not the export's\n";
    // A sound the killed export was writing when it was killed, had it got
    // that far: its file too.
    std::ofstream(out / (".option1-5-10-signal.wav." + std::to_string(killed) + ".tmp")) << "half a sound\n";
    const auto f = Export({"--export", out.string()});
    ASSERT_FALSE(f.timedOut);
    ASSERT_EQ(f.status, 0) << f.err;
    std::set<std::string> expected = {"index.html", "index.md", running, otherName};
    for (const char* stem : {"option1-5-10", "option1-10-10", "option1-20-40"}) expected.merge(LabFiles(stem));
    for (const Option& o : Options)
        for (int k = 1; k <= o.screens; ++k)
            expected.insert(std::string("option") + o.key + "-screen" + std::to_string(k) + ".png");
    EXPECT_EQ(Names(out), expected);
}

}  // namespace
