/*
 * Builds in memory what an export consists of: the file names, the CSV lists, the sound files'
 * bytes and the two index pages. LabSets first turns the request into option 1's sets; each set's
 * stem then fixes its file names and its anchor on the HTML page. The pages and the code that
 * writes the files ask the same name functions, which keeps links and files in step. Option 1's
 * results are not stored in a set but computed again from its values where they are needed.
 */
#include "export/export_files.h"

#include <cstdint>
#include <string_view>

#include "common/fixed_text.h"
#include "demos/sampling_lab.h"
#include "demos/sampling_lab_screen.h"
#include "demos/sampling_lists.h"
#include "demos/sampling_sound.h"
#include "sound/wav.h"

namespace lesson_export {
namespace {

constexpr const char* Title = "fourier-tutor: the screens of the lesson";

// The option and the demonstration's name, with the values where given.
std::string Heading(const ScreenSet& set) {
    // The std::string around the literal makes the char option append as a character; a bare
    // literal plus a char would move a pointer. A set without infos gives an empty name.
    std::string heading =
        std::string("Option ") + set.option + ": " + (set.infos.empty() ? "" : set.infos.front().name);
    if (!set.valuesName.empty()) heading += " (" + set.valuesName + ")";
    return heading;
}

std::string PairText(CountPair pair) {
    return std::to_string(pair.samples) + " samples, " + std::to_string(pair.intermediate) + " intermediate values";
}

std::string Degrees(std::int16_t phaseStep) { return std::to_string(phaseStep * LabPhaseStepDegrees); }

std::string KindName(LabRebuild kind) { return kind == LabRebuild::Periodic ? "periodic" : "sum"; }

// "frequency5-phase90-periodic": the values in a file's name.
std::string LabValuesName(const LabValues& v) {
    // All three values are named, also those left at their defaults: --set frequency=5 alone gives
    // "frequency5-phase0-sum".
    return "frequency" + std::to_string(v.periods) + "-phase" + Degrees(v.phaseStep) + "-" + KindName(v.kind);
}

// The pair, and the values where given: "5 samples, 10 intermediate values,
// 5 periods, phase 90 degrees, periodic sum".
std::string LabHeading(const LabSet& set) {
    std::string heading = PairText(set.pair);
    if (set.valuesName.empty()) return heading;
    const LabValues& v = set.values;
    return heading + ", " + std::to_string(v.periods) + (v.periods == 1 ? " period" : " periods") + ", phase " +
           Degrees(v.phaseStep) + " degrees, " + (v.kind == LabRebuild::Periodic ? "periodic sum" : "sinc sum");
}

constexpr const char* LabTitle = "Option 1: Sampling Theorem, its lists, pictures and sounds";

// Ends without a full stop, since both pages add one, and goes into them unescaped, so it must
// hold no characters that HTML or Markdown treats as markup.
constexpr const char* LabIntroduction =
    "For each count pair: the samples, the true signal at the intermediate points and the values rebuilt from "
    "the samples, as CSV files (columns index, sampled, actual, retrieved); the picture option 1 draws of them; "
    "and three sounds of a second each as WAV files, the window's curve repeated 220 times a second: the "
    "signal, the samples held and the rebuild";

struct PartFile {
    LabPart part;
    const char* suffix;  // of the file's name
    const char* title;   // as the HTML page lists it
    const char* name;    // as the Markdown page's sentence names it
};
// The rows must stand in the order of LabPart's enumerators, because FileOf uses the part's value
// as the index; the pages list the sounds in this order too.
constexpr PartFile PartFiles[] = {
    {LabPart::Signal, "-signal.wav", "The signal", "the signal"},
    {LabPart::Held, "-held.wav", "The samples held", "the samples held"},
    {LabPart::Rebuilt, "-rebuilt.wav", "The rebuild", "the rebuild"},
};

const PartFile& FileOf(LabPart part) { return PartFiles[static_cast<std::size_t>(part)]; }

// As option 1 prints it (the width of 5 pads none of its values).
std::string Number(Extended v) { return FixedText(v, 5, 3); }

// Works in one pass, so the & of an entity just added is not escaped again. Of the quotes only the
// double one is covered, so an attribute holding this text must be in double quotes, as alt and
// aria-label are.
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
    // The stem is the id that the section's label and the contents link in IndexHtml point to. It
    // goes in unescaped, so it must be unique among the sets and free of markup characters.
    std::string html = "<section aria-labelledby=\"" + set.stem + "\">\n<h2 id=\"" + set.stem + "\">" +
                       HtmlEscaped(Heading(set)) + "</h2>\n";
    for (std::size_t k = 0; k < set.captions.size(); ++k) {
        const std::string caption = HtmlEscaped(set.captions[k]);
        // Screens are numbered from 1 and k from 0, so captions[0] belongs to "-screen1.png";
        // WriteExport adds the same 1.
        html.append("<figure>\n<img src=\"").append(ScreenFileName(set, static_cast<int>(k) + 1));
        html.append("\" width=\"640\" height=\"480\" alt=\"").append(caption).append("\">\n");
        html.append("<figcaption>").append(caption).append("</figcaption>\n</figure>\n");
    }
    return html + "</section>\n";
}

std::string HtmlLab(const LabSet& set) {
    const std::string caption = HtmlEscaped(set.caption);
    std::string html = "<h3 id=\"" + set.stem + "\">" + HtmlEscaped(LabHeading(set)) + "</h3>\n";
    html.append("<figure>\n<img src=\"").append(PictureFileName(set));
    html.append("\" width=\"640\" height=\"480\" alt=\"").append(caption).append("\">\n");
    html.append("<figcaption>").append(caption).append("</figcaption>\n</figure>\n<ul>\n");
    html.append("<li><a href=\"").append(ListsFileName(set)).append("\">The lists</a> (CSV)</li>\n");
    for (const PartFile& file : PartFiles) {
        const std::string name = SoundFileName(set, file.part);
        html.append("<li><a href=\"").append(name).append("\">").append(file.title).append("</a> (WAV) ");
        html.append("<audio controls preload=\"none\" src=\"").append(name).append("\" aria-label=\"");
        html.append(file.title).append(", ").append(HtmlEscaped(LabHeading(set))).append("\"></audio></li>\n");
    }
    return html + "</ul>\n";
}

std::string MarkdownLab(const LabSet& set) {
    const std::string caption = MarkdownEscaped(set.caption);
    std::string md = "\n### " + MarkdownEscaped(LabHeading(set)) + "\n\n![" + caption + "](" + PictureFileName(set) +
                     ")\n\n" + caption + "\n\n- [The lists](" + ListsFileName(set) + ") (CSV)\n- The sounds (WAV):";
    for (const PartFile& file : PartFiles)
        md += std::string(file.part == LabPart::Signal ? " " : ", ") + "[" + file.name + "](" +
              SoundFileName(set, file.part) + ")";
    return md + ".\n";
}

}  // namespace

std::vector<LabSet> LabSets(const Request& request) {
    std::vector<LabSet> sets;
    for (const CountPair pair : request.counts) {
        // The casts lose nothing for counts up to 200, the most TakeCounts lets through.
        const LabValues first =
            FirstLabValues(static_cast<std::int16_t>(pair.samples), static_cast<std::int16_t>(pair.intermediate));
        // The caption stays empty until the loop below. Two equal pairs would get the same stem
        // and so the same file names; TakeCounts lets no repeats through.
        sets.push_back(
            {pair, first, "option1-" + std::to_string(pair.samples) + "-" + std::to_string(pair.intermediate), "", ""});
        if (request.lab) {
            // A copy and not a reference, since push_back may move the vector's elements. It
            // starts from the first set, so the counts carry over and only the three lab values
            // change.
            LabSet given = sets.back();
            given.values.periods = request.lab->periods;
            given.values.phaseStep = request.lab->phaseStep;
            given.values.kind = request.lab->kind;
            given.valuesName = LabValuesName(given.values);
            given.stem += "-" + given.valuesName;
            sets.push_back(std::move(given));
        }
    }
    for (LabSet& set : sets) {
        const LabValues first = FirstLabValues(set.values.samples, set.values.points);
        set.caption = LabCaption(ComputeLab(set.values), first, "");
    }
    return sets;
}

// These do not pass through TakeCounts, so each pair has to keep 1 <= S <= I <= 200 by itself.
std::vector<CountPair> DefaultCounts() { return {{5, 10}, {10, 10}, {20, 40}}; }

std::string HalvesText(int halves) {
    const int whole = halves / 2;
    // Division rounds toward zero, so -1 / 2 is 0 and the sign would be lost; "-0" puts it back
    // and -1 becomes "-0.5". For -3 the whole part is -1 and the text "-1.5".
    std::string text = halves < 0 && whole == 0 ? "-0" : std::to_string(whole);
    // Compared with 0 and not 1, because -3 % 2 is -1.
    if (halves % 2 != 0) text += ".5";
    return text;
}

std::string ScreenFileName(const ScreenSet& set, int screen) {
    return set.stem + "-screen" + std::to_string(screen) + ".png";
}

std::string ListsFileName(const LabSet& set) { return set.stem + ".csv"; }

std::string PictureFileName(const LabSet& set) { return set.stem + ".png"; }

std::string SoundFileName(const LabSet& set, LabPart part) { return set.stem + FileOf(part).suffix; }

std::string ListsCsv(const LabSet& set) {
    const SamplingLists lists = ComputeLab(set.values).lists;
    std::string csv = "index,sampled,actual,retrieved\n";
    for (std::int16_t n = 0; n < lists.intermediateCount; ++n) {
        const auto k = static_cast<std::size_t>(n);
        // lastSample is itself a valid index, hence <=. Past it the field is empty but its comma
        // stays, so every row has four columns.
        csv += std::to_string(n) + "," + (n <= lists.lastSample ? Number(lists.sampled[k]) : std::string()) + "," +
               Number(lists.actual[k]) + "," + Number(lists.retrieved[k]) + "\n";
    }
    return csv;
}

std::vector<std::vector<std::uint8_t>> SoundFiles(const LabSet& set) {
    const sound::PartsPcm parts = LabSoundParts(ComputeLab(set.values));
    // WriteLabPictureAndSounds picks a file by the value of its LabPart, so the order must stay
    // signal, held, rebuilt.
    return {sound::WavFile(parts.signal), sound::WavFile(parts.held), sound::WavFile(parts.rebuilt)};
}

std::string IndexHtml(const std::vector<ScreenSet>& sets, const std::vector<LabSet>& labs) {
    std::string html = std::string("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n") +
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" + Title +
                       "</title>\n<style>" + Style + "</style>\n</head>\n<body>\n<main>\n<h1>" + Title + "</h1>\n" +
                       "<nav aria-label=\"Contents\">\n<ul>\n";
    for (const ScreenSet& set : sets)
        html += "<li><a href=\"#" + set.stem + "\">" + HtmlEscaped(Heading(set)) + "</a></li>\n";
    // The id option1 cannot clash with the lab sets' own ids, which go on with a hyphen and the
    // counts, as in option1-5-10.
    html += std::string("<li><a href=\"#option1\">") + LabTitle + "</a></li>\n</ul>\n</nav>\n";
    for (const ScreenSet& set : sets) html += HtmlSet(set);
    // This section stays open while the labs are added, so their h3 headings fall under its h2;
    // the return closes it.
    html += std::string("<section aria-labelledby=\"option1\">\n<h2 id=\"option1\">") + LabTitle + "</h2>\n<p>" +
            LabIntroduction + ".</p>\n";
    for (const LabSet& lab : labs) html += HtmlLab(lab);
    return html + "</section>\n</main>\n</body>\n</html>\n";
}

std::string IndexMarkdown(const std::vector<ScreenSet>& sets, const std::vector<LabSet>& labs) {
    std::string md = std::string("# ") + Title + "\n";
    for (const ScreenSet& set : sets) {
        md += "\n## " + MarkdownEscaped(Heading(set)) + "\n";
        for (std::size_t k = 0; k < set.captions.size(); ++k) {
            const std::string caption = MarkdownEscaped(set.captions[k]);
            md.append("\n![").append(caption).append("](").append(ScreenFileName(set, static_cast<int>(k) + 1));
            md.append(")\n\n").append(caption).append("\n");
        }
    }
    md += std::string("\n## ") + LabTitle + "\n\n" + LabIntroduction + ".\n";
    for (const LabSet& lab : labs) md += MarkdownLab(lab);
    return md;
}

}  // namespace lesson_export
