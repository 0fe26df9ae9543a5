// The teacher's guide, doc/teaching.md, quotes the program: every number in
// it is one the program shows on the screen the guide is talking about.
//
// How the guide is written so that this can be checked:
//   - A section headed "### Option K, screen S" is about screen S of option K
//     at its first values; "### Option K, screen S with `V`" at the values
//     whose caption names them as V (e.g. `4 periods`, `14 x 14 block, pass`).
//     "### Option 1, N samples, M points" is about option 1 run with those
//     counts; "### Option 1, N samples, M points, preset `P`" about option 1's
//     lab at its picture, from those counts, at the preset named P. A preset's
//     section is held to the lab sentence by sentence, every number in it, by
//     the lab's statements (guide_statements_test.cpp): here only its heading
//     and the screens it names are checked. Any other heading ends such a
//     section and begins a section that spans screens (the lesson's goals, its
//     plan, the misconceptions).
//   - The text comes in blocks: a paragraph, or one item of a list ("- ").
//     A block may name screens: "option K, screen S", "option K, screen S
//     with `V`" (at those values), "option 1, N samples, M points" (with
//     ", preset `P`", a preset of option 1's lab).
//   - `code` is a quotation of what the program shows: its caption, the
//     legend's labels, the text read out over each cell and each swatch
//     (option 1: the printed lists, the picture's caption and the text read
//     out over each of its points). Each must
//     appear as it stands, its numbers whole (`0.09` does not stand for
//     0.090, `1.000` not for -1.000), on the section's screen or on a screen
//     its block names. A `code` without a digit is not checked.
//   - Outside `code` a digit may appear only in these forms, which are not
//     the program's output: "option K" (0 to 5), "screen S" (a screen the
//     option has), "N × N" (the grids: 8 or 16), "√N (`V`)" (V the program's
//     text of that root, to four digits, quoted as above), <kbd>K</kbd> (a
//     menu key, 0 to 5), a formula in <var>...</var> (whole numbers only: a
//     reading of the screen never hides in one), the screens a block names
//     and, in an option 1 section, its counts ("N samples", "M points",
//     <kbd>N</kbd>).
//   - A section headed "## A lesson of N minutes" is the lesson's plan: its
//     steps say "Minutes A–B", each beginning where the last ended, the first
//     at 0, the last ending at N.
//   - A screen section's block that begins "**Predict" is the question put
//     to the class before the Enter that brings that screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "demos/captions.h"
#include "demos/parameters.h"
#include "demos/sampling_lab.h"
#include "graph/readout.h"
#include "graph/screen.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/straight_runs.h"
#include "tests/support/typing.h"

namespace {

// What a section of the guide is about.
struct Section {
    int option = 0;  // 0: no section
    int screen = 0;
    std::string values;  // as the caption names them; empty: the first values
    int samples = 0, points = 0;
    std::string preset = {};  // option 1's lab: the preset's name; empty: the lists and their picture
};

// The texts the program shows for a section, and the number of screens of
// an option. Given to the check, so that it can be tried on made-up guides.
struct Program {
    std::function<std::vector<std::string>(const Section&)> texts;  // empty: no such values
    std::function<int(int option)> screens;
    std::function<bool(const std::string& name)> preset;  // whether option 1's lab has a preset of that name
};

std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `span` stands in `text` as it is, its numbers whole.
bool Quoted(const std::string& span, const std::string& text) {
    for (auto at = text.find(span); at != std::string::npos; at = text.find(span, at + 1)) {
        const std::size_t end = at + span.size();
        const char before = at > 0 ? text[at - 1] : ' ';
        const char after = end < text.size() ? text[end] : ' ';
        const char later = end + 1 < text.size() ? text[end + 1] : ' ';
        const bool startsNumber = IsDigit(span.front()) || span.front() == '.';
        const bool endsNumber = IsDigit(span.back());
        if (startsNumber && (IsDigit(before) || before == '.' || before == '-')) continue;
        if (endsNumber && (IsDigit(after) || ((after == '.' || after == 'e') && (IsDigit(later) || later == '-'))))
            continue;
        return true;
    }
    return false;
}

// The numbers of a match of an exempt form.
std::vector<int> NumbersIn(const std::string& s) {
    std::vector<int> numbers;
    static const std::regex number("\\d+");
    for (std::sregex_iterator it(s.begin(), s.end(), number), end; it != end; ++it)
        numbers.push_back(std::stoi(it->str()));
    return numbers;
}

// The texts of the screens a block of the guide may quote from.
using Texts = std::vector<std::string>;

class GuideCheck {
public:
    explicit GuideCheck(const Program& program) : program_(program) {}

    std::vector<std::string> Faults(const std::string& guide) {
        std::istringstream in(guide);
        std::string line, block;
        int number = 0, blockStart = 0;
        auto flush = [&] {
            if (!block.empty()) Block(block, blockStart);
            block.clear();
        };
        while (std::getline(in, line)) {
            ++number;
            if (line.starts_with("#")) {
                flush();
                Heading(line, number);
            } else if (Trim(line).empty()) {
                flush();
            } else {
                if (line.starts_with("- ")) flush();
                if (block.empty()) blockStart = number;
                block += block.empty() ? line : " " + line.substr(line.find_first_not_of(' '));
            }
        }
        flush();
        EndPlan(number);
        return faults_;
    }

    // The sections found, as "K/S", "1/N/M" or "1/N/M/P" (P a preset of the lab).
    const std::vector<std::string>& Sections() const { return sections_; }
    // The sections, as Sections() names them, that hold a prediction.
    const std::vector<std::string>& Predicted() const { return predicted_; }

private:
    void Fault(int line, const std::string& what) { faults_.push_back("line " + std::to_string(line) + ": " + what); }

    void Heading(const std::string& line, int number) {
        static const std::regex counts("^#+ Option 1, (\\d+) samples, (\\d+) points$");
        static const std::regex preset("^#+ Option 1, (\\d+) samples, (\\d+) points, preset `([^`]+)`$");
        static const std::regex screen("^#+ Option ([2-5]), screen (\\d+)(?: with `([^`]+)`)?$");
        static const std::regex plan("^## A lesson of (\\d+) minutes$");
        std::smatch m;
        const std::string text = Trim(line);
        EndPlan(number);
        section_ = {};
        key_.clear();
        texts_.clear();
        if (std::regex_match(text, m, counts)) {
            section_ = {1, 0, "", std::stoi(m[1]), std::stoi(m[2])};
            key_ = "1/" + m[1].str() + "/" + m[2].str();
        } else if (std::regex_match(text, m, preset)) {
            section_ = {1, 0, "", std::stoi(m[1]), std::stoi(m[2]), m[3].str()};
            if (!LabCounts(section_)) {
                Fault(number, "option 1's lab has no such preset or counts: " + text);
                section_ = {};
                return;
            }
            key_ = "1/" + m[1].str() + "/" + m[2].str() + "/" + m[3].str();
            sections_.push_back(key_);
            return;
        } else if (std::regex_match(text, m, screen)) {
            section_ = {std::stoi(m[1]), std::stoi(m[2]), m[3].str()};
            if (section_.screen < 1 || section_.screen > program_.screens(section_.option)) {
                Fault(number, "option " + m[1].str() + " has no screen " + m[2].str());
                section_ = {};
                return;
            }
            key_ = m[1].str() + "/" + m[2].str() + (section_.values.empty() ? "" : "/" + section_.values);
        } else {
            if (std::regex_match(text, m, plan)) {
                plan_ = {std::stoi(m[1]), 0};
                return;
            }
            CheckText(text.substr(text.find(' ') + 1), number);
            return;
        }
        if (section_.values.empty()) sections_.push_back(key_);
        texts_ = program_.texts(section_);
        if (texts_.empty()) {
            Fault(number, "the program has no such screen: " + text);
            section_ = {};
        }
    }

    void Block(const std::string& text, int line) {
        if (text.starts_with("**Predict") && section_.option != 0) predicted_.push_back(key_);
        CheckText(text, line);
    }

    // The plan's minutes must have reached its length by its end.
    void EndPlan(int line) {
        if (plan_.length > 0 && plan_.reached != plan_.length)
            Fault(line, "the lesson's steps end at minute " + std::to_string(plan_.reached) + ", not at " +
                            std::to_string(plan_.length));
        plan_ = {};
    }

    // Takes out the matches of an exempt form, each checked by `fits`.
    std::string Exempt(const std::string& text, const std::regex& form, int line,
                       const std::function<bool(const std::smatch&)>& fits) {
        std::string rest;
        auto from = text.cbegin();
        for (std::sregex_iterator it(text.begin(), text.end(), form), end; it != end; ++it) {
            if (!fits(*it)) Fault(line, "\"" + it->str() + "\" names what the program does not have");
            rest.append(from, (*it)[0].first);
            rest += ' ';
            from = (*it)[0].second;
        }
        rest.append(from, text.cend());
        return rest;
    }

    // Takes out the screens the block names, their texts added to `named`.
    std::string References(const std::string& text, int line, Texts& named) {
        static const std::regex screen("\\b[Oo]ption ([2-5]), screen (\\d+)(?: with `([^`]+)`)?");
        static const std::regex counts("\\b[Oo]ption 1, (\\d+) samples, (\\d+) points(?:, preset `([^`]+)`)?");
        auto add = [&](const Section& s) {
            const Texts texts = program_.texts(s);
            named.insert(named.end(), texts.begin(), texts.end());
            return !texts.empty();
        };
        const std::string rest = Exempt(text, screen, line, [&](const std::smatch& m) {
            const Section s{std::stoi(m[1]), std::stoi(m[2]), m[3].str()};
            return s.screen >= 1 && s.screen <= program_.screens(s.option) && add(s);
        });
        return Exempt(rest, counts, line, [&](const std::smatch& m) {
            const Section s{1, 0, "", std::stoi(m[1]), std::stoi(m[2]), m[3].str()};
            return (s.preset.empty() || LabCounts(s)) && add({1, 0, "", s.samples, s.points});
        });
    }

    // Takes out the plan's steps, each beginning where the last ended.
    std::string Minutes(const std::string& text, int line) {
        static const std::regex step("\\b[Mm]inutes (\\d+)–(\\d+)\\b");
        if (plan_.length == 0) return text;
        return Exempt(text, step, line, [&](const std::smatch& m) {
            const int from = std::stoi(m[1]), to = std::stoi(m[2]);
            const bool follows = from == plan_.reached && to > from && to <= plan_.length;
            plan_.reached = to;
            return follows;
        });
    }

    // Takes out the quotations, each found on the section's screen or a named one.
    std::string Quotations(const std::string& text, int line, const Texts& named) {
        static const std::regex root("√(\\d+) \\(`([^`]+)`\\)");
        static const std::regex code("`([^`]*)`");
        auto quoted = [&](const std::string& span) {
            if (span.find_first_of("0123456789") == std::string::npos) return true;
            auto in = [&](const Texts& texts) {
                return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return Quoted(span, t); });
            };
            return in(texts_) || in(named);
        };
        const std::string rest = Exempt(text, root, line, [&](const std::smatch& m) {
            const double value = std::sqrt(std::stod(m[1].str()));
            return std::abs(std::stod(m[2].str()) - value) <= 5e-4 * value && quoted(m[2].str());
        });
        return Exempt(rest, code, line, [&](const std::smatch& m) { return quoted(m[1].str()); });
    }

    // Counts option 1 takes and a preset its lab has.
    bool LabCounts(const Section& s) const {
        return s.samples >= 1 && s.samples <= s.points && s.points <= LabMaxCount && program_.preset(s.preset);
    }

    void CheckText(const std::string& text, int line) {
        if (!section_.preset.empty()) {
            Texts named;
            References(text, line, named);  // held to the lab elsewhere; the screens it names must be there
            return;
        }
        static const std::regex formula("<var>([^<]*)</var>");
        static const std::regex decimal("\\d?\\.\\d");
        static const std::regex options("\\b[Oo]ptions? \\d+(?:(?:,? (?:to|and|or) |, )\\d+)*");
        static const std::regex screens("\\b[Ss]creens? \\d+(?:(?:,? (?:to|and|or) |, )\\d+)*");
        static const std::regex grid("\\b(\\d+) × (\\d+)\\b");
        static const std::regex key("<kbd>(\\d+)</kbd>");
        Texts named;
        std::string rest = References(text, line, named);
        rest =
            Exempt(rest, formula, line, [](const std::smatch& m) { return !std::regex_search(m[1].str(), decimal); });
        rest = Quotations(rest, line, named);
        if (rest.find('`') != std::string::npos) Fault(line, "a ` left open");
        rest = Minutes(rest, line);
        const int last = section_.option > 1 ? program_.screens(section_.option) : 8;
        rest = Exempt(rest, options, line, Within(0, 5));
        rest = Exempt(rest, screens, line, Within(1, last));
        rest = Exempt(rest, grid, line, [](const std::smatch& m) {
            return m[1].str() == m[2].str() && (m[1].str() == "8" || m[1].str() == "16");
        });
        if (section_.option == 1) rest = Counts(rest, line);
        else rest = Exempt(rest, key, line, Within(0, 5));
        for (std::size_t at = rest.find_first_of("0123456789"); at != std::string::npos;
             at = rest.find_first_of("0123456789", at + 1)) {
            Fault(line, "a number the program does not show: \"..." + rest.substr(at > 20 ? at - 20 : 0, 40) + "...\"");
            break;
        }
    }

    static std::function<bool(const std::smatch&)> Within(int low, int high) {
        return [=](const std::smatch& m) {
            for (int n : NumbersIn(m[0].str()))
                if (n < low || n > high) return false;
            return true;
        };
    }

    // An option 1 section's counts, and the keys that type them.
    std::string Counts(const std::string& text, int line) {
        static const std::regex count("\\b(\\d+) (?:samples?|points?)\\b");
        static const std::regex key("<kbd>(\\d+)</kbd>");
        auto counted = [&](const std::smatch& m) {
            const int n = std::stoi(m[1].str());
            return n == section_.samples || n == section_.points;
        };
        const std::string rest = Exempt(text, count, line, counted);
        return Exempt(rest, key, line, [&](const std::smatch& m) { return counted(m) || Within(0, 5)(m); });
    }

    // The plan's length in minutes (0: not in the plan), and the minute its
    // steps have reached.
    struct Plan {
        int length = 0, reached = 0;
    };

    const Program& program_;
    Section section_;
    std::string key_;  // the section as Sections() names it
    Texts texts_;
    Plan plan_;
    std::vector<std::string> faults_;
    std::vector<std::string> sections_;
    std::vector<std::string> predicted_;
};

// ---- The program's own texts ----------------------------------------------

Demonstration DemonstrationOf(int option) {
    switch (option) {
        case 2: return Demonstration::SamplingDemo1;
        case 3: return Demonstration::SamplingDemo2;
        case 4: return Demonstration::PhaseContrast;
        default: break;
    }
    return Demonstration::AmplitudeFilter;
}

// The values whose caption of the screen names them as `named`.
std::optional<LessonValues> ValuesNamed(int option, int screen, const std::string& named) {
    const Demonstration d = DemonstrationOf(option);
    if (named.empty()) return StartingValues(d);
    const ValueRange first = FirstRange(d);
    const ValueRange second = HasSecond(d) ? SecondRange(d) : ValueRange{0, 0};
    for (int a = first.lowest; a <= first.highest; ++a)
        for (int b = second.lowest; b <= second.highest; ++b)
            if (CaptionText(d, screen, {a, b}).find(" of " + std::to_string(ScreenCount(d)) + ": " + named + ": ") !=
                std::string::npos)
                return LessonValues{a, b};
    return std::nullopt;
}

// A screen's caption, its legend's labels, and what it reads out over every
// cell and every swatch.
std::vector<std::string> ScreenTexts(int option, int screen, const LessonValues& values) {
    static std::map<std::pair<int, std::pair<int, int>>, support::OptionScreens> runs;
    const auto key = std::make_pair(option, std::make_pair(values.first, values.second));
    if (!runs.contains(key)) runs[key] = support::StraightRun(static_cast<char>('0' + option), values);
    const auto& run = runs[key];
    const auto k = static_cast<std::size_t>(screen - 1);
    const graph::Readout& r = run.readouts[k];
    std::vector<std::string> texts = {run.captions[k]};
    for (int m = 0; m < r.images; ++m) {
        const graph::ReadoutImage& image = r.image[static_cast<std::size_t>(m)];
        for (const auto& label : image.labels) texts.emplace_back(label.data());
        for (int i = 0; i < image.n; ++i)
            for (int j = 0; j < image.n; ++j) texts.push_back(graph::CellText(r, {m, i, j}));
    }
    for (const auto& s : r.swatch) texts.push_back(graph::ReadoutAt(r, (s.left + s.right) / 2, (s.top + s.bottom) / 2));
    return texts;
}

// Option 1's printed lists for the counts, its picture's caption, and what
// the caption reads out over each point.
std::vector<std::string> OptionOneTexts(int samples, int points) {
    support::MemoryScreenSession log;
    support::MemoryConsole con(true);
    con.Keys().Batch(support::KeysFor(support::SamplingTheorem(samples, points))).Batch("\r").Batch("0\r");
    const int status = con.Run([&] { MainMenu(text::TheKeyboard(), log.session); });
    if (status != 0 || log->captions.empty() || log->readouts.empty()) return {};
    std::vector<std::string> texts = {con.Out().text, log->captions.back()};
    const graph::ReadoutPoints& read = log->readouts.back().points;
    for (int k = 0; k < read.count; ++k) texts.push_back(graph::PointText(read, k));
    return texts;
}

const Program& TheProgram() {
    static const Program program{
        [](const Section& s) -> std::vector<std::string> {
            if (s.option == 1) return OptionOneTexts(s.samples, s.points);
            const auto values = ValuesNamed(s.option, s.screen, s.values);
            if (!values) return {};
            return ScreenTexts(s.option, s.screen, *values);
        },
        [](int option) { return option == 1 ? 0 : ScreenCount(DemonstrationOf(option)); },
        [](const std::string& name) {
            const auto presets = LabPresets();
            return std::any_of(presets.begin(), presets.end(), [&](const LabPreset& p) { return p.name == name; });
        },
    };
    return program;
}

std::string Guide() {
    std::ifstream in(FT_SOURCE_DIR "/doc/teaching.md");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// ---- The guide ---------------------------------------------------------------

TEST(TeachingGuide, EveryNumberItQuotesIsOnItsScreen) {
    const std::string guide = Guide();
    ASSERT_FALSE(guide.empty()) << "doc/teaching.md not read";
    GuideCheck check(TheProgram());
    const auto faults = check.Faults(guide);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// Each demonstration, each of its screens at its first values, and option 1;
// each with the question the class answers before the Enter that brings it.
TEST(TeachingGuide, HasASectionForEveryScreenWithAPrediction) {
    GuideCheck check(TheProgram());
    check.Faults(Guide());
    const auto& found = check.Sections();
    const auto& predicted = check.Predicted();
    auto in = [](const std::vector<std::string>& list, const std::string& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    };
    std::vector<std::string> wanted;
    for (const auto& s : found)
        if (s.starts_with("1/")) wanted.push_back(s);
    EXPECT_FALSE(wanted.empty()) << "no section \"Option 1, N samples, M points\"";
    for (int option = 2; option <= 5; ++option)
        for (int screen = 1; screen <= ScreenCount(DemonstrationOf(option)); ++screen)
            wanted.push_back(std::to_string(option) + "/" + std::to_string(screen));
    for (const auto& s : wanted) {
        EXPECT_TRUE(in(found, s)) << "no section for " << s;
        EXPECT_TRUE(in(predicted, s)) << "no \"**Predict\" in the section for " << s;
    }
    // And each preset of option 1's lab but the way back to the first values.
    for (const LabPreset& preset : LabPresets()) {
        if (preset.first) continue;
        auto of = [&](const std::string& s) {
            return s.starts_with("1/") && s.ends_with("/" + std::string(preset.name));
        };
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), of)) << "no section for the preset " << preset.name;
        EXPECT_TRUE(std::any_of(predicted.begin(), predicted.end(), of))
            << "no \"**Predict\" in the section for the preset " << preset.name;
    }
}

// ---- The check itself, on made-up guides -------------------------------------

const Program& MadeUp() {
    static const Program program{
        [](const Section& s) -> std::vector<std::string> {
            if (s.option == 1) return {"0.219 0.757 -1.030", "5 samples, 10 points: largest error 0.090 at point 1"};
            if (!s.values.empty() && s.values != "4 periods") return {};
            // Each screen has a value of its own, "24.5" on screen 4 of option 2.
            std::vector<std::string> texts = {"Demo - screen " + std::to_string(s.screen) +
                                                  " of 4: 1 period: the pattern",
                                              "right [8][8] = 3072, level 15 (3072.00 and up)", "3.162",
                                              "value " + std::to_string(10 * s.option + s.screen) + ".5"};
            if (!s.values.empty()) texts.emplace_back("-0.00");
            return texts;
        },
        [](int option) { return option == 5 ? 8 : 4; },
        [](const std::string& name) { return name == "aliased"; },
    };
    return program;
}

struct GuideCase {
    const char* name;
    const char* text;
    bool good;
};

class TeachingGuideCheck : public testing::TestWithParam<GuideCase> {};

TEST_P(TeachingGuideCheck, TellsQuotedNumbersFromWrongOnes) {
    GuideCheck check(MadeUp());
    const auto faults = check.Faults(GetParam().text);
    if (GetParam().good) EXPECT_TRUE(faults.empty()) << Joined(faults);
    else EXPECT_FALSE(faults.empty());
}

INSTANTIATE_TEST_SUITE_P(
    MadeUpGuides, TeachingGuideCheck,
    testing::Values(
        GuideCase{"Quoted", "### Option 2, screen 4\n\nThe top is `3072`, read as\n`right [8][8] = 3072`.\n", true},
        GuideCase{"WrongNumber", "### Option 2, screen 4\n\nThe top is `3073`.\n", false},
        GuideCase{"PartOfANumber", "### Option 2, screen 4\n\nThe top is `307`.\n", false},
        GuideCase{"SignDropped", "### Option 1, 5 samples, 10 points\n\nIt reaches `1.030`.\n", false},
        GuideCase{"SignKept", "### Option 1, 5 samples, 10 points\n\nType <kbd>5</kbd>; 10 points: `-1.030`.\n", true},
        GuideCase{"CountNotTheSection's", "### Option 1, 5 samples, 10 points\n\nWith 7 samples.\n", false},
        GuideCase{"BareNumber", "### Option 2, screen 4\n\nThe top is 3072.\n", false},
        GuideCase{"BareNumberOutside", "## Before\n\nSixteen levels, 3072 at the top.\n", false},
        GuideCase{"QuotedOutsideASection", "## Before\n\nThe top is `3072`.\n", false},
        GuideCase{"AnotherScreen'sNumber", "### Option 2, screen 4\n\n`3072`\n\n### Option 3, screen 1\n\n`0.5`\n",
                  false},
        GuideCase{"HeadingEndsASection", "### Option 2, screen 4\n\n## Next\n\n`3072`\n", false},
        GuideCase{"ExemptForms",
                  "## About\n\nOptions 2 to 5 and option 1, screens 1 and 2 of an 8 × 8 grid, "
                  "enlarged to 16 × 16; type <kbd>4</kbd>.\n",
                  true},
        GuideCase{"NoSuchOption", "## About\n\nOption 7 is new.\n", false},
        GuideCase{"NoSuchScreen", "### Option 2, screen 5\n\nText.\n", false},
        GuideCase{"NoSuchScreenInText", "### Option 2, screen 1\n\nSee screen 6.\n", false},
        GuideCase{"NotAGrid", "## About\n\nA 2 × 2 block.\n", false},
        GuideCase{"Values", "### Option 2, screen 2 with `4 periods`\n\n`3072`\n", true},
        GuideCase{"NoSuchValues", "### Option 2, screen 2 with `9 periods`\n\nText.\n", false},
        GuideCase{"Root", "### Option 2, screen 1\n\n√10 (`3.162`) on each.\n", true},
        GuideCase{"WrongRoot", "### Option 2, screen 1\n\n√11 (`3.162`) on each.\n", false},
        GuideCase{"OpenQuote", "### Option 2, screen 1\n\nThe `3072 top.\n", false},
        // Sections that span screens: each quotation on a screen its block names.
        GuideCase{"OnTheScreenItNames", "## Goals\n\nOn option 2, screen 4 a cell reads `24.5`.\n", true},
        GuideCase{"OnAnotherScreen", "## Goals\n\nOn option 2, screen 3 a cell reads `24.5`.\n", false},
        GuideCase{"NoScreenNamed", "## Goals\n\nOption 2 reads `24.5` on its last screen.\n", false},
        GuideCase{"NamedInAnotherItem", "## Goals\n\n- On option 2, screen 4\n- a cell reads `24.5`.\n", false},
        GuideCase{"NamedInTheSameItem", "## Goals\n\n- On option 2, screen 4\n  a cell reads `24.5`.\n", true},
        GuideCase{"NamedInAnotherParagraph", "## Goals\n\nOn option 2, screen 4.\n\nA cell reads `24.5`.\n", false},
        GuideCase{"NamedWithValues", "## Goals\n\nOption 2, screen 1 with `4 periods` reads `-0.00`.\n", true},
        GuideCase{"NamedWithoutTheValues", "## Goals\n\nOption 2, screen 1 reads `-0.00`.\n", false},
        GuideCase{"NamedWithNoSuchValues", "## Goals\n\nOption 2, screen 1 with `9 periods`.\n", false},
        GuideCase{"NamedNoSuchScreen", "## Goals\n\nOption 2, screen 6 shows it.\n", false},
        GuideCase{"NamedOptionOne", "## Goals\n\nOption 1, 5 samples, 10 points rebuilds `0.757`.\n", true},
        GuideCase{"NamedOptionOneWrong", "## Goals\n\nOption 1, 5 samples, 10 points rebuilds `0.758`.\n", false},
        GuideCase{"SectionQuotesANamedScreen", "### Option 2, screen 1\n\nAs option 2, screen 4 shows: `24.5`.\n",
                  true},
        GuideCase{"RootOnNoScreen", "## Goals\n\nThe magnitude √10 (`3.162`).\n", false},
        GuideCase{"Formula", "## Physics\n\nThe contrast <var>2c/(c² + 4c + 10)</var>.\n", true},
        GuideCase{"FormulaHidingAReading", "## Physics\n\nHere <var>c = 3.162</var>.\n", false},
        // The lesson's plan: its steps tile its minutes.
        GuideCase{"Plan", "## A lesson of 50 minutes\n\n- Minutes 0–20: option 2, screen 1.\n- Minutes 20–50: more.\n",
                  true},
        GuideCase{"PlanWithAGap", "## A lesson of 50 minutes\n\n- Minutes 0–20: one.\n- Minutes 25–50: two.\n", false},
        GuideCase{"PlanOverlapping", "## A lesson of 50 minutes\n\n- Minutes 0–20: one.\n- Minutes 15–50: two.\n",
                  false},
        GuideCase{"PlanShort", "## A lesson of 50 minutes\n\n- Minutes 0–20: one.\n- Minutes 20–45: two.\n", false},
        GuideCase{"PlanLong", "## A lesson of 50 minutes\n\n- Minutes 0–20: one.\n- Minutes 20–55: two.\n", false},
        GuideCase{"PlanEndsAtTheNextHeading",
                  "## A lesson of 50 minutes\n\n- Minutes 0–50: all.\n\n## After\n\n- Minutes 50–60: more.\n", false},
        GuideCase{"MinutesOutsideAPlan", "## Goals\n\nMinutes 0–20: all.\n", false},
        // Option 1's lab: a preset's numbers are the lab statements' to hold.
        GuideCase{"Preset", "### Option 1, 5 samples, 10 points, preset `aliased`\n\nHeard at 660 Hz, `2.025`.\n",
                  true},
        GuideCase{"NoSuchPreset", "### Option 1, 5 samples, 10 points, preset `overdone`\n\nText.\n", false},
        GuideCase{"PresetFromCountsRefused", "### Option 1, 10 samples, 5 points, preset `aliased`\n\nText.\n", false},
        GuideCase{"PresetNamesNoSuchScreen",
                  "### Option 1, 5 samples, 10 points, preset `aliased`\n\nAs option 2, screen 6 shows.\n", false},
        GuideCase{"PresetEndsAtTheNextHeading",
                  "### Option 1, 5 samples, 10 points, preset `aliased`\n\n## Next\n\nHeard at 660 Hz.\n", false},
        GuideCase{"NamedPreset", "## Goals\n\nOption 1, 5 samples, 10 points, preset `aliased` after `0.757`.\n", true},
        GuideCase{"NamedNoSuchPreset", "## Goals\n\nOption 1, 5 samples, 10 points, preset `overdone`.\n", false}),
    [](const testing::TestParamInfo<GuideCase>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

// A prediction counts in the section of a screen, not elsewhere.
TEST(TeachingGuideCheck, FindsThePredictionsOfScreenSections) {
    GuideCheck check(MadeUp());
    check.Faults(
        "### Option 2, screen 1\n\n**Predict before Enter.** What?\n\n### Option 2, screen 2\n\nNo question.\n\n"
        "## Goals\n\n**Predict** the rest.\n\n### Option 1, 5 samples, 10 points\n\n**Predict before Enter.** "
        "What?\n\n### Option 1, 5 samples, 10 points, preset `aliased`\n\n**Predict before N.** What?\n");
    EXPECT_EQ(check.Predicted(), (std::vector<std::string>{"2/1", "1/5/10", "1/5/10/aliased"}));
}

}  // namespace
