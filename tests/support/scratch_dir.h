// A directory of a test's own, and the program started in it: for tests of
// what the program writes into its working directory.
#pragma once

#include <string>

namespace support {

// A directory of its own for a test's files, removed with them afterwards.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The test process (and so the program it starts) in the directory until
// this goes.
class StartedIn {
public:
    explicit StartedIn(const std::string& dir);
    ~StartedIn();
    StartedIn(const StartedIn&) = delete;
    StartedIn& operator=(const StartedIn&) = delete;
    bool Changed() const { return changed_; }

private:
    std::string was_;
    bool changed_ = false;
};

}  // namespace support
