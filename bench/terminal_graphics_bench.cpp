#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/palettes.h"
#include "demos/sampling_picture.h"
#include "graph/graph.h"
#include "graph/readout.h"
#include "pictures/character_plot.h"
#include "pictures/kitty.h"
#include "pictures/picture_map.h"
#include "pictures/sixel.h"
#include "pictures/text_cells.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/sample_screens.h"
#include "text/key_decoder.h"
#include "text/keyboard.h"
#include "text/terminal_io.h"

namespace {

namespace tg = screens;

// The level-map display's screen: two maps, the swatches and the value labels.
const support::SampleScreen& Screen() {
    static const support::SampleScreen screen = support::TypicalScreen();
    return screen;
}

template <typename Encode>
void Run(benchmark::State& state, Encode encode) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = encode();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Sixel(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    Run(state, [&] { return tg::EncodeSixel(*Screen().frame, scale); });
}
BENCHMARK(BM_Sixel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Kitty(benchmark::State& state) {
    Run(state, [] { return tg::EncodeKitty(*Screen().frame, 80, 0); });
}
BENCHMARK(BM_Kitty)->Unit(benchmark::kMicrosecond);

// At a whole scale, one image pixel per screen pixel (twice: a terminal of
// 1400 x 1000 pixels; four times: a 4K screen).
void BM_KittyScaled(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    Run(state, [&] { return tg::EncodeKitty(*Screen().frame, 0, 0, scale); });
}
BENCHMARK(BM_KittyScaled)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// Terminal size in cells and whether the colours are 24-bit.
void BM_TextCells(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    const bool trueColour = state.range(2) != 0;
    Run(state, [&] {
        return tg::EncodeTextCells(*Screen().frame, columns, rows, trueColour, Screen().texts, Screen().lines);
    });
}
BENCHMARK(BM_TextCells)
    ->ArgNames({"cols", "rows", "24bit"})
    ->Args({80, 44, 1})
    ->Args({80, 44, 0})
    ->Args({200, 60, 1})
    ->Unit(benchmark::kMicrosecond);

// Option 1's picture for 200 samples and 200 points, drawn on the open memory
// screen and encoded in each form the terminal shows it in the text flow
// (target: under 2 ms each); with `write`, the bytes written out too (to
// /dev/null: the program's side of the whole write; target: under 5 ms).
enum class FlowForm { Sixel, Kitty, Plot };
void OptionOneInTheFlow(benchmark::State& state, FlowForm form, bool write) {
    support::MemoryScreenSession log;
    if (!graph::OpenBesideText()) {
        state.SkipWithError("the memory screen did not open");
        return;
    }
    const SamplingLists lists = ComputeSamplingLists(200, 200);
    DrawSamplingPicture(lists);
    graph::Present();
    const std::vector<graph::Text> texts = log->texts.back();
    log->keepFrames = false;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::size_t bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawSamplingPicture(lists));
        const graph::Frame& frame = graph::Current();
        std::string out;
        switch (form) {
            case FlowForm::Sixel: out = tg::EncodeSixelAtCursor(frame, 1); break;
            case FlowForm::Kitty: out = tg::EncodeKittyAtCursor(frame, 0, 0, 1); break;
            case FlowForm::Plot:
                out = tg::EncodeCharacterPlot(frame, tg::PlotColumns, tg::PlotRows, false, texts);
                break;
        }
        if (write) text::WriteAll(null, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    ::close(null);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(OptionOneInTheFlow, Sixel, FlowForm::Sixel, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OptionOneInTheFlow, Kitty, FlowForm::Kitty, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OptionOneInTheFlow, CharacterPlot, FlowForm::Plot, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OptionOneInTheFlow, SixelWritten, FlowForm::Sixel, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OptionOneInTheFlow, KittyWritten, FlowForm::Kitty, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OptionOneInTheFlow, CharacterPlotWritten, FlowForm::Plot, true)->Unit(benchmark::kMicrosecond);

// A mouse report, from its bytes to the caption's new row: decoded, its cell
// mapped to the frame (a sixel picture in a text area of 1000 x 600 pixels
// and 80 x 25 cells), read out from option 4's first screen and written as
// the row's bytes; the mouse between two cells, so that the text changes at
// every report (target: under 100 us). The report in the SGR form, or in the
// older ones (X10 bytes, UTF-8 characters) of a terminal without ?1006.
void MouseReportToCaption(benchmark::State& state, const std::string (&reports)[2]) {
    support::MemoryScreenSession log;
    {
        support::MemoryConsole con(true);
        con.Keys().Batch("4\r").Batch("\x1b").Batch("0\r");
        con.Run([&] { MainMenu(text::TheKeyboard(), log.session); });
    }
    const graph::Readout readout = log->readouts.at(0);
    const std::string caption = log->captions.at(0);
    tg::PictureMap map;
    map.kind = tg::PictureMap::Kind::Pixels;
    map.pixelWidth = 1000;
    map.pixelHeight = 600;
    map.columns = 80;
    map.rows = 25;
    map.width = graph::Width;
    map.height = graph::Height;
    text::TerminalKeyDecoder decoder;
    text::Keyboard kb;
    std::string line = caption, bytes;
    decoder.SetMouseSink([&](const text::MouseReport& r) {
        std::string text = tg::PointerText(map, readout, caption, r.column - 1, r.row - 1);
        if (text == line) return;
        line = std::move(text);
        bytes = tg::CaptionRowBytes(21, 80, line);
    });
    std::size_t k = 0;
    for (auto _ : state) {
        const std::string& report = reports[k++ % 2];
        decoder.Feed(reinterpret_cast<const unsigned char*>(report.data()), report.size(), kb);
        benchmark::DoNotOptimize(bytes.data());
    }
    if (!kb.Empty() || bytes.empty()) state.SkipWithError("the reports went wrong");
}
void BM_MouseReportToCaption(benchmark::State& state) {
    static const std::string reports[2] = {"\x1b[<35;3;2M", "\x1b[<35;5;3M"};
    MouseReportToCaption(state, reports);
}
BENCHMARK(BM_MouseReportToCaption)->Unit(benchmark::kMicrosecond);
void BM_MouseReportToCaptionX10(benchmark::State& state) {
    static const std::string reports[2] = {"\x1b[MC#\"", "\x1b[MC%#"};
    MouseReportToCaption(state, reports);
}
BENCHMARK(BM_MouseReportToCaptionX10)->Unit(benchmark::kMicrosecond);
// The UTF-8 form with a column of one byte (a cell's text) and one of two
// bytes (96, past the 80 columns: the screen's caption) in turn.
void BM_MouseReportToCaptionUtf8(benchmark::State& state) {
    static const std::string reports[2] = {"\x1b[MC#\"", "\x1b[MC\xc2\x80\""};
    MouseReportToCaption(state, reports);
}
BENCHMARK(BM_MouseReportToCaptionUtf8)->Unit(benchmark::kMicrosecond);

}  // namespace

// The screen on view shown again in another set of colours (P), in each
// terminal form: the encoding of the same frame with the grey ramp's colours,
// alternating with the ordered ramp's so that no form keeps what it made last.
enum class ColourForm { Sixel, Kitty, TextCells24, TextCells256, Plot256 };
static void BM_ShownInOtherColours(benchmark::State& state, ColourForm form) {
    const auto screen = support::TypicalScreen();
    const graph::Colours* sets[] = {&palettes::All[1].colours, &palettes::All[2].colours};
    std::size_t k = 0;
    for (auto _ : state) {
        const graph::Colours& colours = *sets[k++ % 2];
        std::string out;
        switch (form) {
            case ColourForm::Sixel: out = screens::EncodeSixel(*screen.frame, 1, colours); break;
            case ColourForm::Kitty: out = screens::EncodeKitty(*screen.frame, 0, 0, 1, colours); break;
            case ColourForm::TextCells24:
                out = screens::EncodeTextCells(*screen.frame, 100, 40, true, screen.texts, screen.lines, colours);
                break;
            case ColourForm::TextCells256:
                out = screens::EncodeTextCells(*screen.frame, 100, 40, false, screen.texts, screen.lines, colours);
                break;
            case ColourForm::Plot256:
                out = screens::EncodeCharacterPlot(*screen.frame, 72, 16, false, screen.texts, colours);
                break;
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK_CAPTURE(BM_ShownInOtherColours, Sixel, ColourForm::Sixel)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShownInOtherColours, Kitty, ColourForm::Kitty)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShownInOtherColours, TextCells24Bit, ColourForm::TextCells24)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShownInOtherColours, TextCells256, ColourForm::TextCells256)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShownInOtherColours, CharacterPlot256, ColourForm::Plot256)->Unit(benchmark::kMicrosecond);
