// Graphics library without any screen device: the detection finds none.
#include "platform/graph.h"

#include <string>

namespace {
// Holds the outcome of the latest InitGraph until GraphResult reads it.
std::int16_t lastResult = grOk;
}

void DetectGraph(std::int16_t& driver, std::int16_t& mode) {
    driver = grNotDetected;
    mode = 0;
}

void InitGraph(std::int16_t& driver, std::int16_t& mode, const std::string&) {
    (void)mode;
    // A negative driver, as DetectGraph leaves it, reports grNotDetected and any other number
    // grError, so opening never succeeds here.
    lastResult = driver < 0 ? grNotDetected : grError;
}

std::int16_t GraphResult() {
    // Reading clears the code: a second call returns grOk, so a caller that needs the code again
    // must keep it.
    const std::int16_t r = lastResult;
    lastResult = grOk;
    return r;
}

std::string GraphErrorMsg(std::int16_t code) {
    switch (code) {
        case grOk: return "No error";
        case grNoInitGraph: return "(BGI) graphics not installed";
        case grNotDetected: return "Graphics hardware not detected";
        case grError: return "Graphics error";
        default: return "Graphics error (" + std::to_string(code) + ")";
    }
}

// No screen can be open here, so closing and drawing have nothing to do.
void RestoreCrtMode() {}
void Rectangle(std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}
void SetTextStyle(std::int16_t, std::int16_t, std::uint16_t) {}
void SetFillStyle(std::int16_t, std::int16_t) {}
void Bar(std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}
void OutTextXY(std::int16_t, std::int16_t, const std::string&) {}
