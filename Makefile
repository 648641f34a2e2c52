# One word for every job: make play, make test, make bench, make fuzz, make soak, make clean.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
JOBS       ?= $(shell nproc)
CMAKE_GEN  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
PREFIX     ?= /usr/local
# ON: warnings that find real faults, and every warning fails the build (.ci/run); given to every
# configure of every build folder.
TOVANTA_WERROR ?= OFF
CMAKE_OPTS := $(CMAKE_GEN) -DTOVANTA_WERROR=$(TOVANTA_WERROR)

.PHONY: all deps deps-test deps-fuzz deps-bench build play test test-fast test-asan bench fuzz soak install deb clean

all: build

# What each job installs is listed by group in scripts/install-deps: playing needs only the
# build and the player's own libraries; the test, fuzz and benchmark tools come with their jobs.
deps:
	@scripts/install-deps play
deps-test:
	@scripts/install-deps test
deps-fuzz:
	@scripts/install-deps fuzz
deps-bench:
	@scripts/install-deps bench

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_OPTS) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@scripts/play $(BUILD)

# The whole suite, then again under AddressSanitizer and UndefinedBehaviorSanitizer: the first
# error of either ends its test, and a leak fails it too. The tests that start the packaged
# player under X (label no-asan) run in the plain build only.
test: test-fast test-asan

test-fast: deps-test build
	@cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

test-asan: deps-test
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_OPTS) -DCMAKE_BUILD_TYPE=Debug -DTOVANTA_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure --no-tests=error -j $(JOBS) -LE no-asan

bench: deps-bench
	@cmake -S . -B $(BENCH_BUILD) $(CMAKE_OPTS) -DCMAKE_BUILD_TYPE=Release -DTOVANTA_BENCH=ON -DTOVANTA_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bench/run $(BENCH_BUILD)

# Every fuzz target for FUZZ_SECONDS each (fuzz/run; docs/robustness.md).
FUZZ_SECONDS ?= 180
fuzz: deps-fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_OPTS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DTOVANTA_FUZZ=ON -DTOVANTA_TESTS=OFF -DTOVANTA_APP=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A long random game with a new seed each time (printed, to replay a failure with SOAK_SEED).
SOAK_SEED ?= time
SOAK_ACTIONS ?= 300000
soak: build
	@TOVANTA_SOAK_SEED=$(SOAK_SEED) TOVANTA_SOAK_ACTIONS=$(SOAK_ACTIONS) $(BUILD)/tests/game_soak_test

# The player, tovanta-pack and the sample with its desktop entry, icons, AppStream metainfo and
# manual pages; then what a puzzle made with this player needs on the recipient's machine.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)
	@scripts/runtime-needs $(BUILD)/tovanta

# A Debian package of all that, built from a copy of the source in $(DEB_BUILD); scripts/check-deb
# builds it and checks it with lintian and a trial installation.
DEB_BUILD ?= build-deb
deb:
	@scripts/install-deps deb
	@scripts/make-deb $(DEB_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(DEB_BUILD)
