# Vantrope: `make test` installs what is missing, builds every tree and runs every test.
BUILD      ?= build
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 30
# How long `make soak` plays its projector.
SOAK_SECONDS ?= 600
# How hard `make storm` treats the engine: projector runs and commands of the command storm, rounds of
# the message sweep.
STORM_ROUNDS ?= 10
STORM_COMMANDS ?= 20000
SWEEP_ROUNDS ?= 20
# Windows tests share one wineserver and one display; a few at a time keep them from starving.
WIN_JOBS   ?= 4
# ctest's limit for a test that sets none of its own (vt_test sets one for every test).
TEST_TIMEOUT ?= 600
GENERATOR  := -G Ninja

NATIVE := $(BUILD)/native
ASAN   := $(BUILD)/native-asan
WIN    := $(BUILD)/win

.PHONY: all deps build build-native build-asan build-win test test-native test-asan test-fuzz test-win \
	    check-format format fuzz demo bench bench-win soak storm corpus clean

all: build

deps:
	@scripts/deps.sh

$(NATIVE)/build.ninja:
	cmake -S . -B $(NATIVE) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN)/build.ninja:
	cmake -S . -B $(ASAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
	    -DCMAKE_CXX_COMPILER=clang++ -DVANTROPE_SANITIZE=ON -DVANTROPE_FUZZ=ON

$(WIN)/build.ninja:
	cmake -S . -B $(WIN) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/i686-w64-mingw32.cmake \
	    -DCMAKE_CROSSCOMPILING_EMULATOR=$(CURDIR)/scripts/wine-run.sh -DVT_JPEG_ROOT=$(CURDIR)/build/deps/libjpeg-turbo

build-native: $(NATIVE)/build.ninja
	cmake --build $(NATIVE) -j $(JOBS)

build-asan: $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

build-win: $(WIN)/build.ninja
	cmake --build $(WIN) -j $(JOBS)

build: build-native build-asan build-win

test: deps
	$(MAKE) build
	$(MAKE) check-format test-native test-asan test-fuzz test-win

# Every C++ file laid out as .clang-format says; format formats them all in place.
check-format:
	scripts/check-format.sh

format:
	scripts/check-format.sh --fix

test-native:
	ctest --test-dir $(NATIVE) --output-on-failure -j $(JOBS) --timeout $(TEST_TIMEOUT)

test-asan:
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) --timeout $(TEST_TIMEOUT)

# Runs every fuzz target for FUZZ_SECONDS in all, split between them; the first crash fails the run.
test-fuzz:
	scripts/run-fuzzers.sh $(ASAN)/bin $(FUZZ_SECONDS) $(BUILD)/fuzz-corpus

# Runs every fuzz target for FUZZ_SECONDS of its own on a corpus kept across runs, going on after a
# crash, and reports each target's executions and crashes.
fuzz: deps build-asan
	scripts/run-fuzzers.sh $(ASAN)/bin $(FUZZ_SECONDS) $(BUILD)/fuzz-corpus --keep --each

test-win:
	VT_BUILD_DIR=$(abspath $(BUILD)) scripts/wine-env.sh ctest --test-dir $(WIN) --output-on-failure \
	    -j $(WIN_JOBS) --timeout $(TEST_TIMEOUT)

demo: deps
	$(MAKE) build-native build-win
	VT_BUILD_DIR=$(abspath $(BUILD)) scripts/demo.sh

# Plays the third-party movies on the stand-in's core and scores what they trace and draw.
corpus: build-native
	$(NATIVE)/bin/vantrope-corpus $(CORPUS_ARGS)

bench: build-native
	scripts/run-benchmarks.sh $(NATIVE)/bench

# Start, memory, extraction and the region way's CPU under Wine, against floors run the same way.
bench-win: build-win
	VT_BUILD_DIR=$(abspath $(BUILD)) scripts/wine-env.sh wine $(WIN)/bin/bench_win.exe

# Plays an animated projector sending commands every frame for SOAK_SECONDS under Wine and prints its
# GDI and USER objects, handles and private bytes at the start, every 10 s and at the end.
soak: deps build-win
	VT_BUILD_DIR=$(abspath $(BUILD)) scripts/wine-env.sh wine $(WIN)/bin/bench_soak.exe --seconds $(SOAK_SECONDS)

# The command storm and the message sweep of tests/win/robust at length, outside make test.
storm: deps build-win
	VT_STORM_ROUNDS=$(STORM_ROUNDS) VT_STORM_COMMANDS=$(STORM_COMMANDS) VT_SWEEP_ROUNDS=$(SWEEP_ROUNDS) \
	    VT_BUILD_DIR=$(abspath $(BUILD)) scripts/wine-env.sh sh -c \
	    'wine $(WIN)/bin/win_robust_storm_test.exe && wine $(WIN)/bin/win_robust_messages_test.exe'

clean:
	rm -rf $(NATIVE) $(ASAN) $(WIN) $(BUILD)/demo $(BUILD)/wine
