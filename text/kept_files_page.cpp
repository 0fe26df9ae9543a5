// In a web page a kept file is the page's to offer (web/page.js saves it as a
// download); nothing is written to a disk here.
#include "text/kept_files.h"

extern "C" {
// Hands the page the bytes of a file to save under the name; 0 when it took
// them, else nonzero.
int ft_page_keep_file(const char* name, const unsigned char* bytes, int size);
}

namespace text {

KeptFile KeepNewFile(std::string_view directory, std::string_view stem, std::string_view extension,
                     std::span<const unsigned char> bytes) {
    (void)directory;
    const std::string name = std::string(stem) + std::string(extension);
    KeptFile k;
    if (ft_page_keep_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size())) == 0) {
        k.kept = true;
        k.path = name;
        k.name = name;
        k.place = "the browser's downloads";
    } else {
        k.error = "the page could not offer the file";
    }
    return k;
}

}  // namespace text
