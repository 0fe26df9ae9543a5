// A pointer move over the window to a new caption: the window's point to a
// frame pixel, the text read out there and the decision whether the title
// changes (without the display's own request, which needs a window).
#include <benchmark/benchmark.h>

#include <string>

#include "graph/readout.h"
#include "graph/screen.h"
#include "screens/window_view.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"

namespace {

using screens::window_view::FramePixelAt;
using screens::window_view::Point;

// Option 5's third screen, as the menu draws it on the memory device.
std::shared_ptr<support::MemoryScreenLog> OptionFiveScreens() {
    support::MemoryScreenSession screen;
    {
        support::MemoryConsole con(true);
        con.Keys().Batch("5\r");
        for (int k = 0; k < 8; ++k) con.Keys().Batch("\r");
        con.Keys().Batch("0\r");
        con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); });
    }
    return screen.log;
}

void BM_PointerMoveToANewCaption(benchmark::State& state) {
    const auto screens = OptionFiveScreens();
    if (screens->readouts.size() < 3) {
        state.SkipWithError("option 5 drew fewer than three screens");
        return;
    }
    screens::window_view::Title title;
    title.Caption(screens->captions[2]);
    title.TakeReadout(screens->readouts[2]);
    // A window of 1280 x 960 points at scale 2; the pointer goes from cell
    // to cell of both images and over the swatches, each move a new text.
    const Point points[] = {{20, 20}, {900, 300}, {100, 620}, {1270, 500}, {40, 510}, {700, 40}};
    std::string shown;
    std::size_t k = 0, changes = 0;
    for (auto _ : state) {
        const Point p = points[k++ % std::size(points)];
        title.Pointer(FramePixelAt(p, 1280, 960, 1280, 960));
        std::string text = title.Text();
        if (text != shown) {
            shown = std::move(text);
            ++changes;
        }
        benchmark::DoNotOptimize(shown.data());
    }
    state.counters["changes"] = benchmark::Counter(static_cast<double>(changes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PointerMoveToANewCaption);

}  // namespace
