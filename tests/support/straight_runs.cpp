/*
 * Runs the program's graphics options against an in-memory screen and console and hands back what
 * was drawn. StraightRun drives a Lesson directly with the steps its table holds for the option,
 * while SamplingPictureRun and OptionOneAfter go through MainMenu with typed input. In all three
 * the keys are queued before Run starts, and the screen is declared outside the console's block so
 * that its records can be read once the console is gone.
 */
#include "tests/support/straight_runs.h"

#include <stdexcept>

#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/screen_steps.h"
#include "graph/graph.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "text/keyboard.h"
#include "tests/support/typing.h"

namespace support {
namespace {

struct OptionDemonstration {
    char option;
    Demonstration demonstration;
    Lesson::Steps steps;
    int screens;
};

// The table is static, so the returned reference stays valid; an unknown option throws.
const OptionDemonstration& Of(char option) {
    static const OptionDemonstration options[] = {
        {'2', Demonstration::SamplingDemo1, SamplingDemo2D1, 4},
        {'3', Demonstration::SamplingDemo2, SamplingDemo2D2, 4},
        {'4', Demonstration::PhaseContrast, PhaseContrast, 4},
        {'5', Demonstration::AmplitudeFilter, AmplitudeFilter, 8},
    };
    for (const auto& o : options)
        if (o.option == option) return o;
    throw std::invalid_argument(std::string("no graphics option ") + option);
}

}  // namespace

OptionScreens StraightRun(char option, LessonValues values) {
    const OptionDemonstration& o = Of(option);
    support::MemoryScreenSession screen;
    {
        MemoryConsole con(true);
        // One Enter for each screen the table expects, such as eight for option 5.
        for (int k = 0; k < o.screens; ++k) con.Keys().Batch("\r");
        Lesson lesson(text::TheKeyboard(), screen.session);
        con.Run([&] {
            lesson.OpenGraphics();  // as the menu does before every graphics option
            lesson.GridSize = 16;
            lesson.StartAt(values);
            lesson.Run(o.demonstration, o.steps);
            RestoreCrtMode();
        });
    }
    // Too few screens and too many are both errors, so a returned result holds exactly the table's
    // number of frames.
    if (screen->frames.size() != static_cast<std::size_t>(o.screens))
        throw std::runtime_error(std::string("option ") + option + ": a straight run drew " +
                                 std::to_string(screen->frames.size()) + " screens");
    return {screen->frames, screen->captions, screen->readouts};
}

OptionScreens StraightRun(char option) { return StraightRun(option, StartingValues(Of(option).demonstration)); }

OptionScreens SamplingPictureRun(int samples, int points) {
    support::MemoryScreenSession screen;
    {
        MemoryConsole con(true);
        TypeInto(con.Keys(), SamplingTheorem(samples, points));
        con.Keys().Batch("\r").Batch("0\r");
        con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); });
    }
    return {screen->frames, screen->captions, screen->readouts};
}

OptionOnePicture OptionOneAfter(int samples, int points, const std::vector<std::string>& keys) {
    support::MemoryScreenSession screen;
    {
        MemoryConsole con(true);
        TypeInto(con.Keys(), SamplingTheorem(samples, points));
        // Each key gets a batch of its own, opened empty and filled by name: two keys make two
        // batches before the closing Enter.
        for (const std::string& key : keys)
            if (!AddKeyNamed(con.Keys().Batch(""), key)) throw std::invalid_argument("no key named " + key);
        con.Keys().Batch("\r").Batch("0\r");
        con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); });
    }
    // Checked first because back() on an empty vector is undefined.
    if (screen->frames.empty()) throw std::runtime_error("option 1 drew no picture");
    return {screen->frames.back(), screen->texts.back(), screen->captions.back()};
}

}  // namespace support
