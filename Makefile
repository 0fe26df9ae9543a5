# make run: installs what is missing, builds and starts the program.
# make test: the same set-up and make lint, then every test (also with
# sanitizers, and the 64-bit ARM build under qemu; on a 64-bit ARM machine the
# native build is the ARM one). Every build is held to the outputs kept in
# tests/reference/.
# make test-arm64: the 64-bit ARM build's tests under qemu, and its option 1
# compared with the native program's (on a 64-bit ARM machine: the native
# build's tests).
# make bench: the benchmarks.
# make install: the program, its desktop entry, icon, metadata, manual page and
#   README and manual under PREFIX (DESTDIR for staging); never installs Debian packages.
# make package: the Debian package, in $(BUILD).
# make web: the program as a web page, build-web/fourier-tutor.html (one
#   self-contained file) and build-web/site/ (the same as files for a server).
# make test-web: the page's tests in headless Chromium, held to the native program.
# make fuzz: the fuzzer of the program's input for FUZZ_SECONDS (clang, libFuzzer).
# make lint: the format (.clang-format), clang-tidy (.clang-tidy) over the rooms'
#   sources, the includes against the rules of rooms (rooms.toml), CONTRIBUTING.md's
#   table of rooms against rooms.toml, commit subjects.
# make format: every C++ file rewritten as .clang-format has it.
# make rooms: CONTRIBUTING.md's table of rooms written from rooms.toml.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
ARM_BUILD ?= build-arm64
WEB_BUILD ?= build-web
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# The machine's processor as uname -m names it; setup.sh reads it too.
FT_ARCH ?= $(shell uname -m)
export FT_ARCH

.PHONY: all run test test-arm64 test-web web native-program bench fuzz build build-all setup setup-test setup-fuzz setup-web\
	clean install package lint format rooms

all: build

setup:
	@scripts/setup.sh

setup-test:
	@scripts/setup.sh --test

setup-fuzz:
	@scripts/setup.sh --fuzz

setup-web:
	@scripts/setup.sh --web

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFT_TESTS=OFF -DFT_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target fourier-tutor

run: build
	@./$(BUILD)/fourier-tutor

build-all: setup-test
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFT_TESTS=ON -DFT_BENCH=ON -DFT_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# clang-tidy reads the build's compile_commands.json: configuring is enough.
lint: setup-test
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFT_TESTS=ON -DFT_BENCH=ON >/dev/null
	@scripts/lint.sh --build $(BUILD) --jobs $(JOBS)

format:
	@scripts/lint.sh --fix format

rooms:
	@scripts/lint.sh --fix rooms

# The native program, for the comparison; an existing build keeps its options.
native-program: setup
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DFT_TESTS=OFF -DFT_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target fourier-tutor

ifeq ($(FT_ARCH),aarch64)
# A 64-bit ARM machine: no cross build; the native build is the ARM build, and
# its tests hold it to the kept reference outputs (tests/reference/).
test: lint build-all
	@scripts/run-tests.sh $(BUILD) $(SANITIZE_BUILD)
	@$(MAKE) --no-print-directory test-web

test-arm64: build-all
	@CTEST_OUTPUT_ON_FAILURE=1 scripts/with-xvfb.sh ctest --test-dir $(BUILD) --timeout 300 -j $(JOBS)
else
test: lint build-all
	@scripts/run-tests.sh $(BUILD) $(SANITIZE_BUILD)
	@$(MAKE) --no-print-directory test-arm64
	@$(MAKE) --no-print-directory test-web

# Cross-compiled with the software Extended and without the screen devices; the
# test program and the program itself run under qemu.
test-arm64: setup-test native-program
	@cmake -S . -B $(ARM_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DFT_DEVICES=OFF -DFT_BENCH=OFF -DFT_WERROR=ON >/dev/null
	@cmake --build $(ARM_BUILD) -j $(JOBS)
	@CTEST_OUTPUT_ON_FAILURE=1 ctest --test-dir $(ARM_BUILD) --timeout 300 -j $(JOBS)
	@scripts/compare-arm64.sh $(BUILD) $(ARM_BUILD)
	@[ ! -x $(BUILD)/ft-screens-dump ] || scripts/compare-builds.sh $(BUILD) $(ARM_BUILD) "qemu-aarch64 -L /usr/aarch64-linux-gnu"
endif

# Debian's emscripten runs its tools with Debian's node modules, also where
# another Node.js comes first on PATH. WEB_WERROR=ON (as make test-web has it):
# warnings are errors.
WEB_WERROR ?= OFF
web: setup-web
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DFT_TESTS=OFF -DFT_BENCH=OFF -DFT_WERROR=$(WEB_WERROR) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "web: $(WEB_BUILD)/fourier-tutor.html ($$(stat -c %s $(WEB_BUILD)/fourier-tutor.html) bytes), and $(WEB_BUILD)/site/"

# The page against the native program and its in-process frames (from the
# optimised test build).
test-web: build-all
	@$(MAKE) --no-print-directory web WEB_WERROR=ON
	@FT_BUILD=$(BUILD) FT_WEB_BUILD=$(WEB_BUILD) node --test --test-reporter=spec tests/web/*_test.mjs

# Builds only what is missing, offline: an existing build folder is used as it is.
install:
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DFT_TESTS=OFF -DFT_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target fourier-tutor
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package:
	@scripts/setup.sh --package
	@$(MAKE) --no-print-directory build
	@cd $(BUILD) && cpack

# The window benchmarks use the desktop where there is one, else a private X server.
# The same arithmetic-bound benchmarks again with the software Extended.
SOFT_BENCH_BUILD ?= build-soft-bench
bench: build-all
	@if [ -n "$$DISPLAY" ]; then ./$(BUILD)/ft-bench; else scripts/with-xvfb.sh ./$(BUILD)/ft-bench; fi
	@cmake -S . -B $(SOFT_BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFT_SOFT_EXTENDED=ON -DFT_TESTS=OFF >/dev/null
	@cmake --build $(SOFT_BENCH_BUILD) -j $(JOBS) --target ft-bench
	@./$(SOFT_BENCH_BUILD)/ft-bench --benchmark_filter='SamplingTheorem1D|SamplingLab200|AllGraphicsOptions$$|ValueKey|ShowMagnitudePair16$$|ShowRealPair16$$|SincReconstruct16$$|Fft'
	@$(MAKE) --no-print-directory web
	@node bench/web_bench.mjs $(WEB_BUILD)


fuzz: setup-fuzz
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DFT_FUZZ=ON -DFT_TESTS=OFF -DFT_BENCH=OFF -DFT_APP=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target ft-fuzz
	@scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(ARM_BUILD) build-soft $(SOFT_BENCH_BUILD) $(WEB_BUILD)
