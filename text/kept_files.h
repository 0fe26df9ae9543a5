// Files the program keeps for the user (a screen saved as a picture): written
// whole under a name of their own, never over a file that is there already.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace text {

// Where a kept file went, or why it did not.
struct KeptFile {
    bool kept = false;
    std::string path;   // kept: where it is (absolute), or in a web page the name it is offered under
    std::string name;   // kept: its name
    std::string place;  // kept: its directory (absolute), or in a web page "the browser's downloads"
    std::string error;  // not kept: why, in a few words
};

// Writes the bytes as a new file in the directory (empty: the current one)
// named stem + extension, or stem + "-2" + extension, "-3", ... where that
// name is taken. The bytes are written under a temporary name in the same
// directory first and linked to the free name once all of them are there, so
// that no name ever shows a half-written file and no file is replaced; a
// failure leaves no file behind. In a web page the page is handed the bytes
// to offer as a download under stem + extension, and nothing is written here.
KeptFile KeepNewFile(std::string_view directory, std::string_view stem, std::string_view extension,
                     std::span<const unsigned char> bytes);

}  // namespace text
