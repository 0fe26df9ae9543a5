#include "export/export_files.h"


#include <cstdint>
#include <string_view>

#include "common/fixed_text.h"
#include "demos/sampling_lists.h"

namespace lesson_export {
namespace {

constexpr const char* Title = "fourier-tutor: the screens of the lesson";

// The option and the demonstration's name, with the values where given.
std::string Heading(const ScreenSet& set) {
    std::string heading =
        std::string("Option ") + set.option + ": " + (set.infos.empty() ? "" : set.infos.front().name);
    if (!set.valuesName.empty()) heading += " (" + set.valuesName + ")";
    return heading;
}

std::string PairText(CountPair pair) {
    return std::to_string(pair.samples) + " samples, " + std::to_string(pair.intermediate) + " intermediate values";
}

// As option 1 prints it (the width of 5 pads none of its values).
std::string Number(Extended v) { return FixedText(v, 5, 3); }

std::string HtmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    }
    return out;
}

// Markdown's characters of emphasis, links and markup taken literally.
std::string MarkdownEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (std::string_view("\\`*_[]<>#|").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

constexpr const char* Style =
    "body{font-family:sans-serif;line-height:1.4;margin:1em auto;max-width:680px;padding:0 1em;"
    "color:#111;background:#fff}"
    "figure{margin:1.5em 0}"
    "img{display:block;max-width:100%;height:auto;image-rendering:pixelated;border:1px solid #444}"
    "figcaption{margin-top:.4em}"
    "a{color:#0645ad}"
    "a:focus{outline:3px solid #1a73e8;outline-offset:2px}";

std::string HtmlSet(const ScreenSet& set) {
    std::string html = "<section aria-labelledby=\"" + set.stem + "\">\n<h2 id=\"" + set.stem + "\">" +
                       HtmlEscaped(Heading(set)) + "</h2>\n";
    for (std::size_t k = 0; k < set.captions.size(); ++k) {
        const std::string caption = HtmlEscaped(set.captions[k]);
        html.append("<figure>\n<img src=\"").append(ScreenFileName(set, static_cast<int>(k) + 1));
        html.append("\" width=\"640\" height=\"480\" alt=\"").append(caption).append("\">\n");
        html.append("<figcaption>").append(caption).append("</figcaption>\n</figure>\n");
    }
    return html + "</section>\n";
}

}  // namespace

std::vector<CountPair> DefaultCounts() { return {{5, 10}, {10, 10}, {20, 40}}; }

std::string HalvesText(int halves) {
    const int whole = halves / 2;
    std::string text = halves < 0 && whole == 0 ? "-0" : std::to_string(whole);
    if (halves % 2 != 0) text += ".5";
    return text;
}

std::string ScreenFileName(const ScreenSet& set, int screen) {
    return set.stem + "-screen" + std::to_string(screen) + ".png";
}

std::string ListsFileName(CountPair pair) {
    return "option1-" + std::to_string(pair.samples) + "-" + std::to_string(pair.intermediate) + ".csv";
}

std::string ListsCsv(CountPair pair) {
    const SamplingLists lists =
        ComputeSamplingLists(static_cast<std::int16_t>(pair.samples), static_cast<std::int16_t>(pair.intermediate));
    std::string csv = "index,sampled,actual,retrieved\n";
    for (std::int16_t n = 0; n < lists.intermediateCount; ++n) {
        const auto k = static_cast<std::size_t>(n);
        csv += std::to_string(n) + "," + (n <= lists.lastSample ? Number(lists.sampled[k]) : std::string()) + "," +
               Number(lists.actual[k]) + "," + Number(lists.retrieved[k]) + "\n";
    }
    return csv;
}

std::string IndexHtml(const Request& request, const std::vector<ScreenSet>& sets) {
    std::string html = std::string("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n") +
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" + Title +
                       "</title>\n<style>" + Style + "</style>\n</head>\n<body>\n<main>\n<h1>" + Title + "</h1>\n" +
                       "<nav aria-label=\"Contents\">\n<ul>\n";
    for (const ScreenSet& set : sets)
        html += "<li><a href=\"#" + set.stem + "\">" + HtmlEscaped(Heading(set)) + "</a></li>\n";
    html += "<li><a href=\"#option1\">Option 1: Sampling Theorem, the lists</a></li>\n</ul>\n</nav>\n";
    for (const ScreenSet& set : sets) html += HtmlSet(set);
    html +=
        "<section aria-labelledby=\"option1\">\n<h2 id=\"option1\">Option 1: Sampling Theorem, the lists</h2>\n"
        "<p>The samples, the true sine at the intermediate points and the values retrieved from the samples, "
        "as CSV files (columns index, sampled, actual, retrieved):</p>\n<ul>\n";
    for (const CountPair pair : request.counts)
        html += "<li><a href=\"" + ListsFileName(pair) + "\">" + PairText(pair) + "</a> (CSV)</li>\n";
    return html + "</ul>\n</section>\n</main>\n</body>\n</html>\n";
}

std::string IndexMarkdown(const Request& request, const std::vector<ScreenSet>& sets) {
    std::string md = std::string("# ") + Title + "\n";
    for (const ScreenSet& set : sets) {
        md += "\n## " + MarkdownEscaped(Heading(set)) + "\n";
        for (std::size_t k = 0; k < set.captions.size(); ++k) {
            const std::string caption = MarkdownEscaped(set.captions[k]);
            md.append("\n![").append(caption).append("](").append(ScreenFileName(set, static_cast<int>(k) + 1));
            md.append(")\n\n").append(caption).append("\n");
        }
    }
    md +=
        "\n## Option 1: Sampling Theorem, the lists\n\n"
        "The samples, the true sine at the intermediate points and the values retrieved from the samples, "
        "as CSV files (columns index, sampled, actual, retrieved):\n\n";
    for (const CountPair pair : request.counts) md += "- [" + PairText(pair) + "](" + ListsFileName(pair) + ")\n";
    return md;
}

}  // namespace lesson_export
