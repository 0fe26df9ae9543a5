// libFuzzer's entry: every input runs through the whole program twice, as
// piped bytes and as a terminal's bytes. A fault, a sanitizer report or a hang
// is a finding; each finding becomes a row of tests/program/fuzz_findings_test.cpp.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/fuzz/program_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const fuzz::Device device : {fuzz::Device::Pipe, fuzz::Device::Terminal}) {
        const std::string fault = fuzz::Fault(fuzz::RunProgram(input, device));
        if (!fault.empty()) {
            std::fprintf(stderr, "%s input: %s\n", device == fuzz::Device::Pipe ? "piped" : "terminal", fault.c_str());
            std::abort();
        }
    }
    return 0;
}
