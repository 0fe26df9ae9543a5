#include "app/arguments.h"

#include <cstdio>
#include <string_view>

#ifndef FT_VERSION
#error "FT_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace app {
namespace {

constexpr const char* kUsage =
    "Usage: fourier-tutor [--help | --version]\n"
    "\n"
    "Demonstrations of the sampling theorem and of Fourier optics, chosen from\n"
    "a menu: a sine wave sampled and rebuilt, 2-D sampling, phase contrast,\n"
    "an amplitude filter. The pictures appear in a window where there is a\n"
    "desktop, else inside the terminal.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "See fourier-tutor(1).\n";

// Both streams' write errors count: a help text that was not written is an error.
int Print(std::FILE* to, const char* text) {
    const bool ok = std::fputs(text, to) >= 0 && std::fflush(to) == 0;
    return ok ? 0 : 1;
}

}  // namespace

std::optional<int> HandleArguments(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    const std::string_view first = argv[1];
    if (argc == 2 && first == "--help") return Print(stdout, kUsage);
    if (argc == 2 && first == "--version") return Print(stdout, "fourier-tutor " FT_VERSION "\n");
    // The first argument that is neither, or the one after a lone option.
    const std::string_view refused = (first == "--help" || first == "--version") ? argv[2] : argv[1];
    std::fprintf(stderr, "fourier-tutor: unexpected argument '%.*s' (see fourier-tutor --help)\n",
                 static_cast<int>(refused.size()), refused.data());
    return 2;
}

}  // namespace app
