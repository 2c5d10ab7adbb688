# The two commands a player or a developer needs; everything else is CMake.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build run test bench clean format format-check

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

bench: build
	bash scripts/bench $(BUILD)

clean:
	rm -rf $(BUILD)

# Every C++ file is formatted with the committed .clang-format.
format: setup
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: setup
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
