# make run: installs what is missing, builds and starts the program.
# make test: the same set-up, then every test (also with sanitizers).
# make bench: the benchmarks.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: all run test bench build setup setup-test clean

all: build

setup:
	@scripts/setup.sh

setup-test:
	@scripts/setup.sh --test

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFT_TESTS=OFF -DFT_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target fourier-tutor

run: build
	@./$(BUILD)/fourier-tutor

build-all: setup-test
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFT_TESTS=ON -DFT_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build-all
	@scripts/run-tests.sh $(BUILD) $(SANITIZE_BUILD)

# The window benchmarks use the desktop where there is one, else a private X server.
bench: build-all
	@if [ -n "$$DISPLAY" ]; then ./$(BUILD)/ft-bench; else scripts/with-xvfb.sh ./$(BUILD)/ft-bench; fi

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
