# The two commands: `make play` and `make test`. The rest are for developers.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= release
BUILD ?= build/$(PRESET)
ASAN_BUILD ?= build/asan
LUMI := $(BUILD)/lumi

# Warnings are errors when LUMI_WERROR is ON in the environment (CI sets it).
# A build tree is configured once, and again whenever it was made with the
# other setting, so a changed LUMI_WERROR is never ignored.
WERROR := $(if $(filter ON on 1 TRUE true YES yes,$(LUMI_WERROR)),ON,OFF)
# $(call configure,PRESET,TREE)
configure = @if [ ! -f $(2)/build.ninja ] || ! grep -qE '^LUMI_WERROR:[A-Z]+=$(WERROR)$$' $(2)/CMakeCache.txt; then \
	  echo "configuring $(2) ($(1), warnings as errors $(WERROR))"; \
	  cmake --preset $(1) -B $(2) -DLUMI_WERROR=$(WERROR) >/dev/null; fi

.PHONY: play test build deps asan-test bench check format tidy clean fuzz soak web serve-web web-test web-deps

play: build
	$(LUMI) play

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(LUMI) check

build: deps
	$(call configure,$(PRESET),$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/deps

asan-test: deps
	$(call configure,asan,$(ASAN_BUILD))
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The fuzzers of the readers, each for FUZZ_SECONDS (10 minutes by default),
# FUZZ_PARALLEL at a time; corpora grow in build/fuzz/corpus/, crashes land
# in build/fuzz/crashes/ (keep each as a case in tests/fuzz/<target>/).
FUZZ_SECONDS ?= 600
FUZZ_PARALLEL ?= 2
fuzz:
	@scripts/deps fuzz
	@[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	scripts/run-fuzz build/fuzz $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

# The long runs: 300 levels in a row (release and ASan), a few minutes of
# them under valgrind, and 2,000 kills of a saving game.
SOAK_LEVELS ?= 300
soak: deps
	@scripts/deps soak
	$(call configure,$(PRESET),$(BUILD))
	$(call configure,asan,$(ASAN_BUILD))
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	scripts/soak $(BUILD) $(ASAN_BUILD) $(SOAK_LEVELS)

bench: build
	$(BUILD)/bench/lumi_bench --benchmark_min_time=0.2

check: build
	$(LUMI) check

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

# clang-tidy reads the compile commands of a configuration without
# precompiled headers (it cannot load the compiler's).
tidy: deps
	@[ -f build/tidy/build.ninja ] || cmake --preset release -B build/tidy -DLUMI_PCH=OFF >/dev/null
	git ls-files 'src/*.cpp' 'app/*.cpp' | xargs clang-tidy -p build/tidy --quiet

# The game in a web browser: build/web/ (index.html, .js, .wasm and the
# content in .data), built with Debian's emscripten from the same sources.
# Its node has to find Debian's JavaScript modules; its cache is prebuilt.
WEB_BUILD := build/emscripten
WEB_PORT ?= 8765
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

web: web-deps
	@[ -f $(WEB_BUILD)/build.ninja ] || $(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DLUMI_BUILD_TESTS=OFF -DLUMI_BUILD_BENCH=OFF -DLUMI_PCH=OFF >/dev/null
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The page is in build/web/; make serve-web serves it."

serve-web:
	@[ -f build/web/index.html ] || $(MAKE) web
	node tests/web/serve.mjs --port $(WEB_PORT) --dir build/web

# The browser test (headless Chromium over the DevTools protocol) and the
# same-logic test (the web build's lumi sim under node against the native one).
web-test: web build
	node tests/web/same_logic.mjs --native $(LUMI) --web $(WEB_BUILD)/lumi.js
	node tests/web/browser_test.mjs --dir build/web --native $(LUMI) --shots build/web-test

web-deps:
	@scripts/deps web

clean:
	rm -rf build
