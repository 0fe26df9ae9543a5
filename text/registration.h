// An entry in a list of the program's (a clean-up, a wait hook, a key source)
// that takes itself out again when its Registration goes away.
#pragma once

#include <functional>
#include <utility>

namespace text {

class [[nodiscard]] Registration {
public:
    Registration() = default;
    explicit Registration(std::function<void()> remove) : remove_(std::move(remove)) {}
    Registration(Registration&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
    Registration& operator=(Registration&& other) noexcept {
        if (this != &other) {
            Remove();
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() { Remove(); }

    // Takes the entry out now (once; later calls do nothing).
    void Remove() {
        if (remove_) std::exchange(remove_, nullptr)();
    }

private:
    std::function<void()> remove_;
};

}  // namespace text
