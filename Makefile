# make run    install what is missing, build the game (nothing else), start it
# make test   install what is missing, build the game and the tests, run every test (plus a
#             sanitizer build of the libraries without Qt and the game's tests)
# make bench  build and run the benchmarks; results also in build/bench-results.json

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
# Seconds one test may take before ctest fails it (the CMake build gives each
# test its own deadline too; this one covers any test registered without).
TEST_TIMEOUT ?= 300

.PHONY: all deps build build-game run test test-main test-asan bench clean

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# What the game needs at run time: the program, its help reader and the
# compiled help file (the data files are copied when the build is set up).
GAME_TARGETS := parvex parvex-help-reader help_file

build-game: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(GAME_TARGETS)

run: build-game
	./$(BUILD)/parvex

test: test-main test-asan

test-main: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

# The imaging, engine and download code reads untrusted input, and the field's
# drawer writes rows with whole SIMD blocks, its piece cache and worker pool
# share memory across threads: run their tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer; any finding fails. Only the test programs
# (and what they run) are built here.
ASAN_TARGETS := imaging_tests engine_tests platform_tests download_tests field_tests game_tests
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DPARVEX_CORE_ONLY=OFF -DPARVEX_SANITIZE=ON -DPARVEX_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(ASAN_TARGETS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS) -R '^(imaging|engine|platform|download|field|game)\.'

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benches
	@set -e; files=""; for b in $(BUILD)/bench_*; do \
		[ -x "$$b" ] || continue; n=$$(basename $$b); \
		"$$b" --benchmark_out=$(BUILD)/$$n.json --benchmark_out_format=json; files="$$files $(BUILD)/$$n.json"; \
	done; python3 scripts/merge-bench.py $(BUILD)/bench-results.json $$files

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
