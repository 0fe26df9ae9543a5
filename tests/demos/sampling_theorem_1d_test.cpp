/*
 * Runs the sampling demonstration on an in-memory console and checks what it prints. Replies are
 * queued as keyboard batches, the demonstration asks for two counts and waits for a closing Enter,
 * and the text it wrote is then compared or searched. Fixed cases hold the whole output, refused
 * replies included. The second half works out the retrieved list again with separately computed
 * sines and sincs, so that a shortcut in the demonstration cannot hide a wrong digit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <regex>

#include "common/fixed_text.h"
#include "common/sinc.h"
#include "demos/demos.h"
#include "tests/support/memory_console.h"
#include "tests/support/sinc_reference.h"

namespace {

using support::MemoryConsole;

// Outputs are compared character by character, so the two spaces ending each question matter.
// Replies do not show up in the expected text.
const std::string AskSamples = "How many samples of the sine wave do you want to take?  ";
const std::string AskIntermediate = "How many intermediate values do you want estimate?  ";

// The lists passed in must keep their trailing spaces: two after each sampled value, one after
// each value of the other two lists.
std::string Lists(const std::string& samples, const std::string& actual, const std::string& retrieved) {
    return "\nSampled sine wave data:\n" + samples + "\n\nActual intermediate values for sine wave:\n" + actual +
           "\n\nIntermediate values retrieved using the Sampling Theorem:\n" + retrieved + "\n";
}

// Samples lie 72 degrees apart (sin 72 = 0.951) and intermediate values halfway between 36-degree
// steps, the first at 18 degrees (0.309). The retrieved values differ from the actual ones because
// only the five samples of one period enter the sum.
const std::string FiveOfTen =
    Lists("0.000  0.951  0.588  -0.588  -0.951  ", "0.309 0.809 1.000 0.809 0.309 -0.309 -0.809 -1.000 -0.809 -0.309 ",
          "0.219 0.757 1.030 0.825 0.304 -0.304 -0.825 -1.030 -0.757 -0.219 ");

struct DemoCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::vector<std::string> batches;  // piped lines
    std::string output;
};

void PrintTo(const DemoCase& c, std::ostream* os) { *os << c.name; }

class SamplingTheorem1DCase : public testing::TestWithParam<DemoCase> {};

TEST_P(SamplingTheorem1DCase, PrintsTheThreeLists) {
    const DemoCase& c = GetParam();
    MemoryConsole con(false);
    for (const auto& b : c.batches) con.Keys().Batch(b);
    EXPECT_EQ(con.Run([] { SamplingTheorem1D(text::TheKeyboard()); }), -1);
    EXPECT_EQ(con.Out().text, c.output);
    // Holds for the cases with refused replies too: asking again does not clear the screen.
    EXPECT_EQ(con.Out().clears, 1);
    EXPECT_EQ(con.Keys().BatchesLeft(), 0u);  // the final Enter was read
}

// The second count may not be below the first, hence "from 5 to 200" after a 5. "$A" is accepted
// as hexadecimal 10, while a lone "$" or "-" is refused. OneSample retrieves only zeros because
// its one sample is sin 0.
INSTANTIATE_TEST_SUITE_P(
    Demo, SamplingTheorem1DCase,
    testing::Values(DemoCase{"FiveOfTen", {"5\r", "10\r", "\r"}, AskSamples + AskIntermediate + FiveOfTen},
                    // The step is 2 again, so five samples are taken at the multiples of 2 pi / 5.
                    DemoCase{"FourOfTen", {"4\r", "10\r", "\r"}, AskSamples + AskIntermediate + FiveOfTen},
                    DemoCase{"TenOfTen",
                             {"10\r", "10\r", "\r"},
                             AskSamples + AskIntermediate +
                                 Lists("0.000  0.588  0.951  0.951  0.588  -0.000  -0.588  -0.951  -0.951  -0.588  ",
                                       "0.309 0.809 1.000 0.809 0.309 -0.309 -0.809 -1.000 -0.809 -0.309 ",
                                       "0.246 0.845 0.974 0.831 0.289 -0.289 -0.831 -0.974 -0.845 -0.246 ")},
                    DemoCase{"OneSample",
                             {"1\r", "4\r", "\r"},
                             AskSamples + AskIntermediate +
                                 Lists("0.000  ", "0.707 0.707 -0.707 -0.707 ", "0.000 0.000 0.000 0.000 ")},
                    // Text after the number is ignored; the second question waits for its own line.
                    DemoCase{"TextAfterTheNumber", {"5 20\r", "10\r", "\r"}, AskSamples + AskIntermediate + FiveOfTen},
                    // Out of range: one line naming the range, then the same question again.
                    DemoCase{"CountsOutOfRange",
                             {"0\r", "-3\r", "201\r", "70000\r", "5\r", "4\r", "$A\r", "\r"},
                             AskSamples + "Please type a whole number from 1 to 200.\n" + AskSamples +
                                 "Please type a whole number from 1 to 200.\n" + AskSamples +
                                 "Please type a whole number from 1 to 200.\n" + AskSamples +
                                 "Please type a whole number from 1 to 200.\n" + AskSamples + AskIntermediate +
                                 "Please type a whole number from 5 to 200.\n" + AskIntermediate + FiveOfTen},
                    // Not a whole number: the same line, and the question again, at either prompt.
                    DemoCase{"RepliesThatAreNoNumber",
                             {"five\r", "5x\r", "-\r", "$\r", "5\r", "five\r", "5x\r", "-\r", "$\r", "10\r", "\r"},
                             AskSamples + "Please type a whole number from 1 to 200.\n" + AskSamples +
                                 "Please type a whole number from 1 to 200.\n" + AskSamples +
                                 "Please type a whole number from 1 to 200.\n" + AskSamples +
                                 "Please type a whole number from 1 to 200.\n" + AskSamples + AskIntermediate +
                                 "Please type a whole number from 5 to 200.\n" + AskIntermediate +
                                 "Please type a whole number from 5 to 200.\n" + AskIntermediate +
                                 "Please type a whole number from 5 to 200.\n" + AskIntermediate +
                                 "Please type a whole number from 5 to 200.\n" + AskIntermediate + FiveOfTen}),
    [](const auto& info) { return std::string(info.param.name); });

// The step is 10 / 3 = 3, and the multiples of 3 below 10 are 0, 3, 6 and 9: four samples, one
// more than was asked for.
TEST(SamplingTheorem1D, ThreeOfTenTakesFourSamples) {
    MemoryConsole con(false);
    con.Keys().Batch("3\r").Batch("10\r").Batch("\r");
    con.Run([] { SamplingTheorem1D(text::TheKeyboard()); });
    const std::string& t = con.Out().text;
    const auto start = t.find("data:\n") + 6;
    // 0, 2 pi / 3, 4 pi / 3 and a full period, whose sine is zero within the
    // arithmetic (its sign is the rounding's).
    EXPECT_TRUE(std::regex_match(t.substr(start, t.find('\n', start) - start),
                                 std::regex("0\\.000  0\\.866  -0\\.866  -?0\\.000  ")));
}

TEST(SamplingTheorem1D, EnterTypedDuringThePrintingEndsTheDemonstration) {
    MemoryConsole con(true);
    con.Keys().Batch("5\r").Batch("10\r\r");  // the last Enter typed while the lists print
    EXPECT_EQ(con.Run([] { SamplingTheorem1D(text::TheKeyboard()); }), -1);
    EXPECT_EQ(con.Keys().BatchesLeft(), 0u);
    // Together with the check above, this shows that the second Enter of the batch was handed over
    // and also read, not left waiting.
    EXPECT_TRUE(text::TheKeyboard().Empty());
}

TEST(SamplingTheorem1D, LargestCountsStayInsideTheTables) {
    MemoryConsole con(false);
    con.Keys().Batch("200\r").Batch("200\r").Batch("\r");
    EXPECT_EQ(con.Run([] { SamplingTheorem1D(text::TheKeyboard()); }), -1);
    const std::string& t = con.Out().text;
    const auto retrieved = t.substr(t.find("Theorem:\n") + 9);
    // Each value has one decimal point, so the points count the values; the earlier lists were cut
    // off above.
    EXPECT_EQ(std::count(retrieved.begin(), retrieved.end(), '.'), 200);
}

}  // namespace

namespace {

// The retrieved list evaluated term by term, every sine and sinc computed
// afresh by the independent reference.
std::string DirectRetrievedList(int samples, int intermediate) {
    // Integer division throughout, so samples must not exceed intermediate, or step would be 0.
    // For 7 of 150, step is 21, last is 7 and divisor is 7: eight samples, the eighth a full
    // period on.
    const int step = intermediate / samples;
    const int last = (intermediate - 1) / step;
    const int divisor = intermediate / step;
    Extended sampled[200];
    for (int i = 0; i <= last; ++i) sampled[i] = IndependentSin(i * TwoPi / divisor);
    // The sums meet the same arguments again and again: each one's sinc is
    // computed once.
    std::map<std::pair<std::uint64_t, std::uint16_t>, Extended> known;
    // Keyed on the exact bits, so a stored sinc is reused only for an identical argument and the
    // list is the same as without the map.
    const auto SincOf = [&](Extended a) {
        const X87Bits b = BitsOf(a);
        // One lookup both finds and inserts; the zero is a placeholder, replaced at once when the
        // key is new.
        const auto [place, added] = known.try_emplace({b.significand, b.signExponent}, Extended(0));
        if (added) place->second = IndependentSinc(a);
        return place->second;
    };
    std::string out;
    for (int i = 0; i < intermediate; ++i) {
        const Extended x = (Extended(i) + 0.5) / (intermediate * step);
        Extended v = 0;
        // intermediate * x is (i + 0.5) / step, the place counted in sample spacings. For 5 of 10
        // and i = 0 it is 0.25, and the terms 0 + 0.285 - 0.076 - 0.048 + 0.057 give the 0.219 of
        // FiveOfTen.
        for (int l = 0; l <= last; ++l) v = SincOf((intermediate * x - l) * Pi) * sampled[l] + v;
        out += FixedText(v, 5, 3) + " ";
    }
    return out;
}

class RetrievedAgainstDirect : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RetrievedAgainstDirect, SameListAsTermByTermEvaluation) {
    const auto [samples, intermediate] = GetParam();
    MemoryConsole con(false);
    con.Keys().Batch(std::to_string(samples) + "\r").Batch(std::to_string(intermediate) + "\r").Batch("\r");
    con.Run([] { SamplingTheorem1D(text::TheKeyboard()); });
    const std::string& t = con.Out().text;
    const auto start = t.find("Theorem:\n") + 9;
    // The length leaves out the final newline but keeps the space after the last value, which the
    // direct list has too.
    EXPECT_EQ(t.substr(start, t.size() - start - 1), DirectRetrievedList(samples, intermediate));
}

// Covers step 1 with 200 samples, an exact division (64 of 128), divisions with a remainder that
// add a sample (13 of 199 takes 14), and a single sample.
INSTANTIATE_TEST_SUITE_P(SamplingTheorem1D, RetrievedAgainstDirect,
                         testing::Values(std::pair{200, 200}, std::pair{7, 150}, std::pair{13, 199}, std::pair{64, 128},
                                         std::pair{3, 10}, std::pair{1, 200}));

}  // namespace
