// The readout's text of a value: four significant digits, the sign kept.
#include <gtest/gtest.h>

#include <string>

#include "graph/readout.h"

namespace {

struct ValueCase {
    double value;
    const char* text;
};

TEST(ReadoutValueText, FourSignificantDigitsWithTheSign) {
    // From 1000 up the text is a whole number, so 9999.6 gives 10000 with five digits, and 999.96
    // rounds up to 1000 without a point. Both zeros read "0", and 0.000012345 goes over to an
    // exponent.
    const ValueCase cases[] = {
        {3072, "3072"},
        {17.0666666, "17.07"},
        {0.2, "0.2000"},
        {-1, "-1.000"},
        {0, "0"},
        {-0.0, "0"},
        {2, "2.000"},
        {256, "256.0"},
        {3.16227766, "3.162"},
        {-0.70710678, "-0.7071"},
        {999.96, "1000"},
        {9999.6, "10000"},
        {12345.6, "12346"},
        {-65536, "-65536"},
        {0.00012346, "0.0001235"},
        {0.000012345, "1.234e-05"},
        {-1.084e-19, "-1.084e-19"},
    };
    // The streamed value names the failing case, as the loop carries on after a mismatch.
    for (const ValueCase& c : cases) EXPECT_EQ(graph::ValueText(c.value), c.text) << c.value;
}

TEST(ReadoutValueText, NothingWithoutImages) {
    const graph::Readout none = graph::NoReadout();
    EXPECT_EQ(graph::ReadoutAt(none, 1, 1), "");
    EXPECT_EQ(graph::ReadoutAt(none, 1, 305), "");
    // Passing nullopt asks for the first cell of the walk, which does not exist without images.
    EXPECT_EQ(graph::NextCell(none, std::nullopt), std::nullopt);
    EXPECT_EQ(graph::PreviousCell(none, graph::ReadoutCell{0, 0, 0}), std::nullopt);
}

}  // namespace
