// Every fast path of the computations and the drawing stands for a plain form
// that follows the definition step by step. The plain forms stay in the code,
// so that a test can run any screen both ways and compare the bytes; the
// program itself always takes the fast paths.
#pragma once

namespace plain_forms {

// Whether the plain forms are taken instead of the fast paths.
bool On();
// Switches to the plain forms (true) or back to the fast paths (false).
void Use(bool on);

// The plain forms for as long as the object lives, for tests.
class Scope {
public:
    Scope() : was_(On()) { Use(true); }
    ~Scope() { Use(was_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool was_;
};

}  // namespace plain_forms
