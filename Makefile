# The two commands a player or a developer needs; everything else is CMake.
BUILD ?= build
JOBS ?= $(shell nproc)

ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

WEB_BUILD ?= build-web
WEB_TEST_BUILD ?= build-web-test

.PHONY: setup build run test bench clean format format-check test-asan fuzz fuzz-build fuzz-replay \
	web test-web check-solutions gallery

setup:
	bash scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	bash scripts/run $(BUILD)

test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure -LE slow

# Every stage's solution (content/solutions) replays to a clear in the real headless game.
check-solutions: build
	$(BUILD)/app/wordhook content check --solutions

# The whole suite, GL tests included, under AddressSanitizer and UndefinedBehaviorSanitizer.
$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWORDHOOK_ASAN=ON

test-asan: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest -j $(JOBS) --output-on-failure -LE slow

# The libFuzzer fuzzers (clang): `make fuzz` searches FUZZ_SECONDS each, `make fuzz-replay`
# runs them over their committed inputs only (what CI does).
$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DWORDHOOK_FUZZ=ON -DWORDHOOK_TESTS=OFF -DWORDHOOK_BENCH=OFF

fuzz-build: setup $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	bash fuzz/run search $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-replay: fuzz-build
	bash fuzz/run replay $(FUZZ_BUILD)

# The browser build (build-web/: index.html, wordhook.js, .wasm, .data), from libraries that
# scripts/web-deps builds once into a cache; the art is the desktop build's.
# emcc's JS tools need Debian's node modules.
export NODE_PATH := /usr/share/nodejs
web: build
	prefix=$$(bash scripts/web-deps | tail -1) && \
	  emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DWORDHOOK_WEB_PREFIX="$$prefix" -DWORDHOOK_WEB_ART_CACHE=$(abspath $(BUILD))/art-cache
	cmake --build $(WEB_BUILD) -j $(JOBS) --target wordhook

# The browser build's tests: the engine's and the record's unit tests under node (in
# build-web-test), then the page end to end in Debian's headless chromium (tests/web, one
# file at a time, each with a browser of its own), and the report's statements on SQLite (the
# desktop game) and on DuckDB compared.
test-web: web tests/web/node_modules/.installed
	prefix=$$(bash scripts/web-deps | tail -1) && \
	  emcmake cmake -S . -B $(WEB_TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DWORDHOOK_WEB_PAGE=OFF -DWORDHOOK_WEB_PREFIX="$$prefix"
	cmake --build $(WEB_TEST_BUILD) -j $(JOBS)
	cd $(WEB_TEST_BUILD) && ctest -j $(JOBS) --output-on-failure
	WORDHOOK_WEB_BUILD=$(abspath $(WEB_BUILD)) WORDHOOK_BUILD=$(abspath $(BUILD)) \
	  node --test --test-concurrency=1 tests/web/

# puppeteer-core and DuckDB's node package as the lockfile pins them; puppeteer never
# downloads a browser of its own, DuckDB's library comes with its package.
tests/web/node_modules/.installed: tests/web/package-lock.json
	cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
	touch $@

# The contact sheet of every screen state on every skin and shape: build/gallery/index.html.
gallery: build
	bash scripts/gallery $(BUILD) $(JOBS)

bench: build
	bash scripts/bench $(BUILD)

clean:
	rm -rf $(BUILD)

# Every C++ file is formatted with the committed .clang-format.
format: setup
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: setup
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
