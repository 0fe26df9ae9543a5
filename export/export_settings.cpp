// The export's values from the command line: the count pairs of option 1 and
// the values of the graphics options, each checked against its range.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/export.h"
#include "text/quoting.h"

namespace lesson_export {
namespace {

// A whole number of at most four digits, a minus sign allowed where `signed_`.
std::optional<int> Whole(std::string_view text, bool signed_) {
    bool negative = false;
    if (signed_ && !text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Four digits at most keep the value within 9999, so the sum below cannot overflow. Leading
    // zeros count too ("00005" is refused), and a lone minus sign is empty by now.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// A decimal in half steps ("1.5", "-2", "0.50"): the number of halves.
std::optional<int> Halves(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const auto units = Whole(whole, true);
    // ".5" fails here, since an empty whole part is no number; "0.5" is needed.
    if (!units || whole == "-") return std::nullopt;
    int half = 0;
    if (point != std::string_view::npos) {
        std::string_view fraction = text.substr(point + 1);
        if (fraction.empty()) return std::nullopt;
        // A fraction is a 5 or nothing, then zeros only: "1.50" passes as one half, "2.00" as
        // none, "1.25" and "1.55" are refused.
        if (fraction.front() == '5') {
            half = 1;
            fraction.remove_prefix(1);
        }
        if (fraction.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    }
    // The sign is read from the text, because "-0" has become 0: "-0.5" gives 0 - 1 = -1 and
    // "-1.5" gives -2 - 1 = -3.
    const bool negative = !whole.empty() && whole.front() == '-';
    return 2 * *units + (negative ? -half : half);
}

bool Refuse(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

LessonValues& Filter(Request& request) {
    // Beginning with the option's starting values lets block and mask be given alone or in either
    // order, each keeping what the other set.
    if (!request.filter) request.filter = StartingValues(Demonstration::AmplitudeFilter);
    return *request.filter;
}

LabCase& LabOf(Request& request) {
    if (!request.lab) request.lab = LabCase{};
    return *request.lab;
}

// Option 1's values; false, with `why`, where the name is none of theirs or
// the value is out of its range.
bool TakeLabSetting(const std::string& name, std::string_view value, Request& request, const std::string& bad,
                    std::string& why) {
    if (name == "frequency") {
        const auto f = Whole(value, false);
        if (!f || *f < 1 || *f > LabMaxPeriods)
            return Refuse(why, bad + "the frequency is a whole number of periods from 1 to 20");
        // LabOf is called only after the check, so a refused value does not create request.lab,
        // whose presence makes LabSets add a second set for each pair.
        LabOf(request).periods = static_cast<std::int16_t>(*f);
    } else if (name == "phase") {
        const auto degrees = Whole(value, false);
        if (!degrees || *degrees % LabPhaseStepDegrees != 0 || *degrees >= LabPhaseSteps * LabPhaseStepDegrees)
            return Refuse(why, bad + "the phase is 0, 15, 30 ... 345 degrees");
        LabOf(request).phaseStep = static_cast<std::int16_t>(*degrees / LabPhaseStepDegrees);
    } else if (name == "rebuild") {
        if (value != "sum" && value != "periodic") return Refuse(why, bad + "the rebuild is sum or periodic");
        LabOf(request).kind = value == "periodic" ? LabRebuild::Periodic : LabRebuild::Sum;
    } else {
        // TakeSetting hands on every name it does not know itself, so this list names its settings
        // too.
        return Refuse(why, "unknown --set name " + text::QuotedArgument(name) +
                               " (periods, constant, block, mask, frequency, phase or rebuild)");
    }
    return true;
}

}  // namespace

bool TakeSetting(const std::string& setting, Request& request, std::string& why) {
    const std::size_t equals = setting.find('=');
    // Without an equals sign the whole text is the name and the value is empty, so "periods" alone
    // is refused for its value.
    const std::string name = setting.substr(0, equals);
    // The view is taken of setting itself; setting.substr would return a temporary string and
    // leave the view dangling.
    const std::string_view value =
        equals == std::string::npos ? std::string_view() : std::string_view(setting).substr(equals + 1);
    const std::string bad = "bad --set " + text::ShownArgument(setting) + ": ";
    if (name == "periods") {
        const auto m = Whole(value, false);
        if (!m || *m < 1 || *m > 7) return Refuse(why, bad + "periods are a whole number from 1 to 7");
        request.sampling = LessonValues{*m, 0};
    } else if (name == "constant") {
        const auto halves = Halves(value);
        // The limits count halves: "4" gives 8, while "4.5" gives 9 and is refused.
        if (!halves || *halves < -8 || *halves > 8)
            return Refuse(why, bad + "the constant runs from -4 to 4 in steps of 0.5");
        request.phase = LessonValues{*halves, 0};
    } else if (name == "block") {
        const auto side = Whole(value, false);
        if (!side || *side > 14 || *side % 2 != 0) return Refuse(why, bad + "the block is 0, 2, 4 ... 14 wide");
        // Stored as the half-width: a side of 6 becomes 3. No lower limit is tested above because
        // Whole takes no minus sign here.
        Filter(request).first = *side / 2;
    } else if (name == "mask") {
        if (value != "stop" && value != "pass") return Refuse(why, bad + "the mask is stop or pass");
        Filter(request).second = value == "pass" ? PassMask : StopMask;
    } else {
        return TakeLabSetting(name, value, request, bad, why);
    }
    return true;
}

bool TakeCounts(const std::string& text, Request& request, std::string& why) {
    // Collected apart, so that a refused text leaves request.counts unchanged.
    std::vector<CountPair> pairs;
    std::string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        const std::size_t slash = pair.find('/');
        const std::string bad = "bad --counts " + text::QuotedArgument(pair) + ": ";
        if (slash == std::string_view::npos) return Refuse(why, bad + "each pair is S/I, two whole numbers");
        // -1 can mark a failed number because Whole gives no negative one here. With "5/10/20" the
        // second part is "10/20" and fails at the slash.
        const int s = Whole(pair.substr(0, slash), false).value_or(-1);
        const int i = Whole(pair.substr(slash + 1), false).value_or(-1);
        if (s < 0 || i < 0) return Refuse(why, bad + "each pair is S/I, two whole numbers");
        if (s < 1 || s > 200 || i < 1 || i > 200) return Refuse(why, bad + "the counts run from 1 to 200");
        if (i < s) return Refuse(why, bad + "the intermediate values must be at least as many as the samples");
        const CountPair p{s, i};
        // A repeat is dropped and the first place kept: "5/10,20/40,5/10" gives two pairs.
        if (std::find(pairs.begin(), pairs.end(), p) == pairs.end()) pairs.push_back(p);
        // After a trailing comma the rest is empty and the next round refuses it for want of a
        // slash, as it does an empty text; so no empty list reaches the request.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    request.counts = std::move(pairs);
    return true;
}

}  // namespace lesson_export
