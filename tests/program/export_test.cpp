// The built program's --export: every screen of options 2 to 5 as a PNG image
// equal to the frame a straight run draws, captioned; the index pages list
// them in order; option 1's lists as CSV, equal to what option 1 prints; the
// refusals and failures say why in one line, with their status, and leave no
// file under a final name.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graph/screen.h"
#include "tests/support/child_process.h"
#include "tests/support/kitty_reader.h"
#include "tests/support/straight_runs.h"

namespace {

namespace fs = std::filesystem;
using support::PipeOptions;
using support::RunWithPipes;

// A directory of the test's own, gone afterwards.
class Scratch {
public:
    Scratch() : path_(fs::path(::testing::TempDir()) / ("export-" + std::to_string(::getpid()) + "-" + Next())) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() { fs::remove_all(path_); }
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
    if (!fs::is_directory(directory)) return names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
    return names;
}

support::Finished Export(std::vector<std::string> arguments) {
    PipeOptions o;
    o.arguments = std::move(arguments);
    o.bound = std::chrono::seconds(120);
    return RunWithPipes(o);
}

// The screens of `option` a straight run from `values` draws, held to the
// files `stem`-screenK.png: indices, colours and caption.
void ExpectScreens(const fs::path& directory, const std::string& stem, const support::OptionScreens& run) {
    for (std::size_t k = 0; k < run.frames.size(); ++k) {
        const std::string name = stem + "-screen" + std::to_string(k + 1) + ".png";
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(directory / name));
        const auto png = support::ReadIndexedPng(ReadBytes(directory / name));
        ASSERT_EQ(png.width, graph::Width);
        ASSERT_EQ(png.height, graph::Height);
        EXPECT_TRUE(std::equal(png.indices.begin(), png.indices.end(), run.frames[k].begin(), run.frames[k].end()))
            << "the image is not the frame";
        std::vector<unsigned char> palette;
        for (const auto& c : graph::Palette) palette.insert(palette.end(), {c.r, c.g, c.b});
        EXPECT_EQ(png.palette, palette);
        EXPECT_EQ(png.texts.at("Description"), run.captions[k]);
    }
}

// The numbers option 1 prints for the pair, as the program prints them.
struct PrintedLists {
    std::vector<std::string> sampled, actual, retrieved;
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

PrintedLists Printed(int samples, int intermediate) {
    PipeOptions o;
    o.input = "1\n" + std::to_string(samples) + "\n" + std::to_string(intermediate) + "\n\n0\n";
    const auto f = RunWithPipes(o);
    EXPECT_EQ(f.status, 0);
    PrintedLists lists;
    std::istringstream out(f.out);
    std::string line;
    std::vector<std::string>* next = nullptr;
    while (std::getline(out, line)) {
        if (next) {
            *next = Words(line);
            next = nullptr;
        }
        if (line.ends_with("Sampled sine wave data:")) next = &lists.sampled;
        if (line.ends_with("Actual intermediate values for sine wave:")) next = &lists.actual;
        if (line.ends_with("Intermediate values retrieved using the Sampling Theorem:")) next = &lists.retrieved;
    }
    return lists;
}

void ExpectLists(const fs::path& csv, int samples, int intermediate) {
    SCOPED_TRACE(csv.filename().string());
    const PrintedLists printed = Printed(samples, intermediate);
    ASSERT_EQ(printed.actual.size(), static_cast<std::size_t>(intermediate));
    std::string expected = "index,sampled,actual,retrieved\n";
    for (std::size_t n = 0; n < printed.actual.size(); ++n)
        expected += std::to_string(n) + "," + (n < printed.sampled.size() ? printed.sampled[n] : "") + "," +
                    printed.actual[n] + "," + printed.retrieved[n] + "\n";
    EXPECT_EQ(ReadText(csv), expected);
}

// The images an index refers to, in order, by the pattern that finds them.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

struct Option {
    char key;
    int screens;
};
constexpr Option Options[] = {{'2', 4}, {'3', 4}, {'4', 4}, {'5', 8}};

TEST(ProgramExport, WholeLessonAsTheStraightRunsDrawIt) {
    Scratch scratch;
    const fs::path out = scratch.Path() / "lesson";  // made by the export
    const auto f = Export({"--export", out.string()});
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.out, "");

    std::set<std::string> expected = {"index.html", "index.md", "option1-5-10.csv", "option1-10-10.csv",
                                      "option1-20-40.csv"};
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
    EXPECT_EQ(Names(out), expected);  // nothing else, no temporary left behind
    ASSERT_EQ(images.size(), 20u);

    // The pages: all 20 in order, each with its caption as text and alt text.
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

    for (const auto& [s, i] : {std::pair{5, 10}, {10, 10}, {20, 40}})
        ExpectLists(out / ("option1-" + std::to_string(s) + "-" + std::to_string(i) + ".csv"), s, i);
}

TEST(ProgramExport, CountsGivenAreTheListsExported) {
    Scratch scratch;
    const fs::path& out = scratch.Path();  // there already: filled
    const auto f = Export({"--counts", "3/10,7/7,1/200,3/10", "--export", out.string()});
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.err, "");
    const auto names = Names(out);
    std::set<std::string> lists;
    for (const auto& n : names)
        if (n.ends_with(".csv")) lists.insert(n);
    EXPECT_EQ(lists, (std::set<std::string>{"option1-3-10.csv", "option1-7-7.csv", "option1-1-200.csv"}));
    ExpectLists(out / "option1-3-10.csv", 3, 10);
    ExpectLists(out / "option1-7-7.csv", 7, 7);
    ExpectLists(out / "option1-1-200.csv", 1, 200);
    const std::string html = ReadText(out / "index.html");
    EXPECT_LT(html.find("href=\"option1-3-10.csv\""), html.find("href=\"option1-7-7.csv\""));
    EXPECT_EQ(html.find("option1-5-10.csv"), std::string::npos);
}

// The values given: those screens too, beside the starting ones, as a
// straight run from those values draws them.
TEST(ProgramExport, SetValuesExportThoseScreensToo) {
    struct Case {
        std::vector<std::string> settings;
        char option;
        std::string stem;
        LessonValues values;
    };
    const Case cases[] = {
        {{"periods=3"}, '2', "option2-periods3", {3, 0}},
        {{"periods=3"}, '3', "option3-periods3", {3, 0}},
        {{"constant=1.5"}, '4', "option4-constant1.5", {3, 0}},
        {{"constant=-0.5"}, '4', "option4-constant-0.5", {-1, 0}},
        {{"block=4", "mask=pass"}, '5', "option5-block4-pass", {2, PassMask}},
        {{"mask=pass"}, '5', "option5-block2-pass", {1, PassMask}},
        {{"block=0"}, '5', "option5-block0-stop", {0, StopMask}},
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
        {{"--export", dir, "--set", "colour=1"},
         2,
         "unknown --set name 'colour' (periods, constant, block or mask)" + usage},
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
            // Beyond the limit a write fails with EFBIG, as on a full disk
            // with ENOSPC, instead of ending the program.
            (void)std::signal(SIGXFSZ, SIG_IGN);
            const rlimit l{limit, limit};
            (void)::setrlimit(RLIMIT_FSIZE, &l);
        };
        const auto f = RunWithPipes(o);
        ASSERT_FALSE(f.timedOut);
        EXPECT_EQ(f.status, c.status);
        EXPECT_EQ(f.err, "fourier-tutor: " + c.err);
        EXPECT_EQ(f.out, "");
        EXPECT_EQ(Names(out), std::set<std::string>{});
        EXPECT_EQ(ReadText(aFile), "not a directory\n");
        EXPECT_FALSE(fs::exists(scratch.Path() / "missing"));
        if (c.status == 2) {
            EXPECT_FALSE(fs::exists(out)) << "a refused export makes no directory";
        }
    }
}

}  // namespace
