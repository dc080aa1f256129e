# The commands people type. `make test` sets up a fresh Debian machine and runs every test;
# CTest's summary is the last thing it prints.
MAKEFLAGS += --no-print-directory
BUILD    ?= build
SANBUILD ?= build-sanitize
BENCHBUILD ?= build-bench
# make sanitize and make fuzz share one clang build (scripts/configure-sanitize).
FUZZBUILD ?= $(SANBUILD)
CMAKE_GEN := -G Ninja

.PHONY: all build test sanitize fuzz bench demo deps corpora clean format format-check

all: build

deps:
	@bash scripts/install-deps

# `make` and `make test` configure build/ alike, warnings as errors in both, so that the second
# reuses what the first built.
CONFIGURE = cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_WERROR=ON >/dev/null

build:
	@$(CONFIGURE)
	@cmake --build $(BUILD)

corpora:
	@bash scripts/fetch-corpora $(BUILD)/corpora

test: deps
	@$(CONFIGURE)
	@cmake --build $(BUILD)
	@bash scripts/fetch-corpora $(BUILD)/corpora
	@cd $(BUILD) && ctest --output-on-failure -j$$(nproc)

# Every test and every fuzz seed under ASan and UBSan, in the clang build that make fuzz runs
# its libFuzzer targets from; it reads the corpora of the test build's folder.
sanitize: deps
	@bash scripts/configure-sanitize $(SANBUILD) $(BUILD)/corpora
	@cmake --build $(SANBUILD)
	@bash scripts/fetch-corpora $(BUILD)/corpora
	@cd $(SANBUILD) && ctest --output-on-failure -j$$(nproc)

# Every fuzz target under libFuzzer with ASan and UBSan for a fixed time each (scripts/run-fuzzers),
# built in the sanitizer build's folder.
fuzz: deps
	@bash scripts/run-fuzzers $(FUZZBUILD)

# Release build of the benchmark programs only, on the test build's corpora; each benchmark runs
# BENCH_REPETITIONS times (default 5) and the run ends with the ratio table (scripts/run-benchmarks).
bench: deps
	@cmake -S . -B $(BENCHBUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON \
		-DVELMORA_CORPORA_DIR=$(abspath $(BUILD))/corpora >/dev/null
	@cmake --build $(BENCHBUILD) --target benchmarks
	@bash scripts/fetch-corpora $(BUILD)/corpora
	@bash scripts/run-benchmarks $(BENCHBUILD)

# Sets up a fresh machine as `make test` does (the missing packages), builds, runs the demo.
demo: deps
	@$(CONFIGURE)
	@cmake --build $(BUILD)
	@$(BUILD)/examples/demo/velmora-demo

# Every tracked C and C++ source, in the committed .clang-format style.
FORMAT_SOURCES = git ls-files -z '*.cpp' '*.h' '*.c'

format:
	@$(FORMAT_SOURCES) | xargs -0 clang-format -i

format-check:
	@$(FORMAT_SOURCES) | xargs -0 clang-format --dry-run -Werror

clean:
	@rm -rf $(BUILD) $(SANBUILD) $(BENCHBUILD) $(FUZZBUILD)
