/*
 * Turns the command line into either an exit status or the settings for a run. HandleArguments
 * returns a status when the process should end there, and an empty optional when the menu should
 * start. In a build with FT_EXPORT, one export option anywhere hands the whole line to
 * ExportFromArguments, so export and the other options cannot be mixed. Otherwise a lone --help or
 * --version is answered, and what remains must be palette choices, which ChoosePalette stores in
 * the caller's Choices. Status 1 means the text could not be written, 2 a refused command line.
 */
#include "app/arguments.h"

#include <cstdio>
#include <string>
#include <string_view>

#if defined(FT_EXPORT)
#include "export/export.h"
#endif
#include "common/palettes.h"
#include "text/quoting.h"

#ifndef FT_VERSION
#error "FT_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace app {
namespace {

#if defined(FT_EXPORT)
#define FT_EXPORT_SYNOPSIS "       fourier-tutor --export DIR [--counts S/I[,S/I...]] [--set NAME=VALUE ...]\n"
#define FT_EXPORT_OPTIONS \
    "  --export DIR       write every screen of options 2 to 5 as PNG images, index.html\n" \
    "                     and index.md showing them with their captions, and option 1's\n" \
    "                     lists (CSV), picture (PNG) and sounds (WAV) into DIR (made if\n" \
    "                     missing), without any window or sound device\n" \
    "  --counts S/I,...   the samples and intermediate values of option 1's lists\n" \
    "                     (default 5/10,10/10,20/40)\n"
#else
// Empty literals let the text of Usage be put together by the same expression in both builds.
#define FT_EXPORT_SYNOPSIS ""
#define FT_EXPORT_OPTIONS ""
#endif

// The leading std::string makes each + a string concatenation, since two bare literals cannot be
// added. Adjacent literals, FT_EXPORT_OPTIONS among them, are joined before any + is applied.
const std::string Usage = std::string("Usage: fourier-tutor [--help | --version | --palette NAME]\n") +
                          FT_EXPORT_SYNOPSIS +
                          "\n"
                          "Demonstrations of the sampling theorem and of Fourier optics, chosen from\n"
                          "a menu: a sine wave sampled and rebuilt, 2-D sampling, phase contrast,\n"
                          "an amplitude filter. The pictures appear in a window where there is a\n"
                          "desktop, else inside the terminal.\n"
                          "\n"
                          "  --help             show this text and end\n"
                          "  --version          show the version and end\n"
                          "  --palette NAME     show the pictures in these colours: standard (the 16 PC\n"
                          "                     colours), grey (black to white) or ordered (black through\n"
                          "                     red to pale yellow, readable with any colour vision);\n"
                          "                     P on a picture changes them\n" FT_EXPORT_OPTIONS
#if defined(FT_EXPORT)
                          + lesson_export::SetUsage +
#endif
                          "\n"
                          "See fourier-tutor(1).\n";

// Both streams' write errors count: a help text that was not written is an error.
int Print(std::FILE* to, const std::string& text) {
    // fputs may only fill the stream's buffer, so an error such as a full disk can first show at
    // the flush.
    const bool ok = std::fputs(text.c_str(), to) >= 0 && std::fflush(to) == 0;
    return ok ? 0 : 1;
}

// Every message is one line: an argument is shown quoted (text::QuotedArgument).
int Refuse(std::string_view refused) {
    std::fprintf(stderr, "fourier-tutor: unexpected argument %s (see fourier-tutor --help)\n",
                 text::QuotedArgument(refused).c_str());
    return 2;
}

#if defined(FT_EXPORT)
int UsageError(const std::string& why) {
    std::fprintf(stderr, "fourier-tutor: %s (see fourier-tutor --help)\n", why.c_str());
    return 2;
}

bool ExportArgument(std::string_view argument) {
    return argument == "--export" || argument == "--counts" || argument == "--set";
}

// --export DIR with its --counts and --set, in any order.
int ExportFromArguments(int argc, char** argv, text::Keyboard& keyboard) {
    lesson_export::Request request;
    bool directory = false;
    for (int k = 1; k < argc; ++k) {
        const std::string_view option = argv[k];
        if (!ExportArgument(option)) return Refuse(option);
        // Checked before ++k below, which would otherwise step to the null pointer at argv[argc].
        if (k + 1 == argc) return UsageError(std::string(option) + " needs a value");
        const std::string value = argv[++k];
        // An option's name is not taken as a value: "--export --counts 5/10" is answered with
        // "--export needs a value" rather than exporting into a directory called --counts.
        if (ExportArgument(value)) return UsageError(std::string(option) + " needs a value");
        std::string why;
        if (option == "--export") {
            if (directory) return UsageError("--export given twice");
            if (value.empty()) return UsageError("--export needs a directory");
            request.directory = value;
            directory = true;
        } else if (option == "--counts" ? !lesson_export::TakeCounts(value, request, why)
                                        : !lesson_export::TakeSetting(value, request, why)) {
            return UsageError(why);
        }
    }
    // Checked after the loop because --export may come last. The export itself starts only once
    // the whole line has been accepted.
    if (!directory) return UsageError("--counts and --set need --export DIR");
    return lesson_export::Export(request, keyboard);
}
#endif

// The palette called `name`, or the status of its refusal.
std::optional<int> ChoosePalette(std::string_view name, Choices& choices) {
    // An empty result means success here, and choices is left as it was when the name is refused.
    const auto found = palettes::Find(name);
    if (found) {
        choices.palette = *found;
        return std::nullopt;
    }
    std::string names;
    // Joins the names as a phrase: three names A, B and C become "A, B or C", two become "A or B".
    for (std::size_t i = 0; i < palettes::All.size(); ++i)
        names += std::string(i == 0                          ? ""
                             : i + 1 == palettes::All.size() ? " or "
                                                             : ", ") +
                 std::string(palettes::All[i].name);
    std::fprintf(stderr, "fourier-tutor: no palette %s (it is %s)\n", text::QuotedArgument(name).c_str(),
                 names.c_str());
    return 2;
}

}  // namespace

std::optional<int> HandleArguments(int argc, char** argv, Choices& choices, text::Keyboard& keyboard) {
    // Guards the read of argv[1] below.
    if (argc < 2) return std::nullopt;
    const std::string_view first = argv[1];
#if defined(FT_EXPORT)
    // Runs before --help is looked at, so "--help --export DIR" reaches ExportFromArguments, which
    // refuses --help.
    for (int k = 1; k < argc; ++k)
        if (ExportArgument(argv[k])) return ExportFromArguments(argc, argv, keyboard);
#else
    (void)keyboard;  // no export in this build
#endif
    if (argc == 2 && first == "--help") return Print(stdout, Usage);
    if (argc == 2 && first == "--version") return Print(stdout, "fourier-tutor " FT_VERSION "\n");
    // The one after a lone option.
    if (first == "--help" || first == "--version") return Refuse(argv[2]);
    constexpr std::string_view Palette = "--palette", PaletteIs = "--palette=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        std::optional<int> refused;
        // A --palette with no name after it fails both tests and is itself refused as unexpected.
        // When several palettes are given, the last one stands, as each overwrites
        // choices.palette.
        if (a == Palette && i + 1 < argc) refused = ChoosePalette(argv[++i], choices);
        else if (a.starts_with(PaletteIs)) refused = ChoosePalette(a.substr(PaletteIs.size()), choices);
        else return Refuse(a);
        if (refused) return refused;
    }
    return std::nullopt;
}

}  // namespace app
