/*
 * Creates a temporary directory and switches the working directory, each undone by its destructor.
 */
#include "tests/support/scratch_dir.h"

#include <unistd.h>

#include <cstdlib>

#include "tests/support/child_process.h"

namespace support {

Scratch::Scratch() {
    std::string pattern = "/tmp/ft-scratch-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) {
        // Resolves symbolic links, so the path matches what getcwd reports inside it.
        char* real = ::realpath(pattern.c_str(), nullptr);
        path_ = real != nullptr ? real : pattern;
        std::free(real);
    }
}

Scratch::~Scratch() {
    // The path stays empty when mkdtemp failed; nothing is removed then.
    if (!path_.empty()) CommandOutput("rm -rf '" + path_ + "'");
}

StartedIn::StartedIn(const std::string& dir) {
    char* was = ::getcwd(nullptr, 0);
    was_ = was != nullptr ? was : "/";
    std::free(was);
    changed_ = ::chdir(dir.c_str()) == 0;
}

StartedIn::~StartedIn() { (void)!::chdir(was_.c_str()); }

}  // namespace support
