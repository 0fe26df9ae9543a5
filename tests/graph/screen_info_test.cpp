// What a screen is, as the JSON a device hands on to a script: every field,
// each value an object of its own, the texts escaped where JSON needs it and
// as they are elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "graph/screen_info.h"

namespace {

// The whole string is compared, so the order of the keys and the lack of spaces between them are
// fixed too: a field added, renamed or moved in the JSON fails here.
TEST(ScreenInfoJson, EveryFieldInOneObject) {
    graph::ScreenInfo info;
    info.name = "Amplitude Filter";
    info.screen = 5;
    info.screens = 8;
    // Filled by position as name, shown, number, lowest, highest, keys, less, more; neighbours of
    // the same type could be swapped and still compile, and only the expected text would tell.
    info.values = {{"block size", "2 x 2 block", 1, 0, 7, "Left/Right", "Left", "Right"},
                   {"stop or pass", "stop", 0, 0, 1, "Up/Down", "Down", "Up"}};
    info.home = "Home";
    info.actor = "the mask";
    info.actsFrom = 7;
    info.shows = "a \"quoted\" back\\slash, a tab\tand a line\nend, \xc3\xa9";
    info.colours = "Grey colours";
    info.keys = "Enter: next, Esc: back to the menu";
    info.presets = {"well sampled", "the \"first\" values"};
    info.presetKey = "N";
    info.preset = 1;
    // The second action leaves two texts empty: they are still written, as "", not left out.
    info.actions = {{"Rebuild", "sinc sum", "R", "no periodic sum: 7 points"}, {"Hear", "", "H", ""}};
    EXPECT_EQ(graph::ScreenInfoJson(info),
              "{\"name\":\"Amplitude Filter\",\"screen\":5,\"screens\":8,\"values\":["
              "{\"name\":\"block size\",\"shown\":\"2 x 2 block\",\"number\":1,\"lowest\":0,\"highest\":7,"
              "\"keys\":\"Left/Right\",\"less\":\"Left\",\"more\":\"Right\"},"
              "{\"name\":\"stop or pass\",\"shown\":\"stop\",\"number\":0,\"lowest\":0,\"highest\":1,"
              "\"keys\":\"Up/Down\",\"less\":\"Down\",\"more\":\"Up\"}],"
              "\"home\":\"Home\",\"actor\":\"the mask\",\"actsFrom\":7,"
              "\"shows\":\"a \\\"quoted\\\" back\\\\slash, a tab\\u0009and a line\\u000aend, \xc3\xa9\","
              "\"colours\":\"Grey colours\",\"keys\":\"Enter: next, Esc: back to the menu\","
              "\"presets\":[\"well sampled\",\"the \\\"first\\\" values\"],\"presetKey\":\"N\",\"preset\":1,"
              "\"actions\":[{\"name\":\"Rebuild\",\"shown\":\"sinc sum\",\"key\":\"R\","
              "\"unoffered\":\"no periodic sum: 7 points\"},{\"name\":\"Hear\",\"shown\":\"\",\"key\":\"H\","
              "\"unoffered\":\"\"}]}");
}

// Empty lists come out as [], and preset is -1 where the other numbers are 0.
TEST(ScreenInfoJson, NoScreenHasNoValues) {
    EXPECT_EQ(graph::ScreenInfoJson({}),
              "{\"name\":\"\",\"screen\":0,\"screens\":0,\"values\":[],\"home\":\"\",\"actor\":\"\",\"actsFrom\":0,"
              "\"shows\":\"\",\"colours\":\"\",\"keys\":\"\",\"presets\":[],\"presetKey\":\"\",\"preset\":-1,"
              "\"actions\":[]}");
}

}  // namespace
