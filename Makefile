# make run    install what is missing, build, start the game
# make test   install what is missing, build, run every test (plus a sanitizer build of the core)
# make bench  build and run the benchmarks; results also in build/bench-results.json

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all deps build run test test-main test-asan bench clean

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/parvex

test: test-main test-asan

test-main: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The imaging, engine and download code reads untrusted input: run its tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer; any finding fails.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DPARVEX_CORE_ONLY=ON -DPARVEX_SANITIZE=ON -DPARVEX_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) -R '^(imaging|engine|platform|library)\.'

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benches
	@set -e; files=""; for b in $(BUILD)/bench_*; do \
		[ -x "$$b" ] || continue; n=$$(basename $$b); \
		"$$b" --benchmark_out=$(BUILD)/$$n.json --benchmark_out_format=json; files="$$files $(BUILD)/$$n.json"; \
	done; python3 scripts/merge-bench.py $(BUILD)/bench-results.json $$files

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
