# Thin front door over CMake. Every target first makes sure the machine has
# what the build needs (tools/setup.sh installs only what is missing).
JOBS ?= $(shell nproc)
export SDL_AUDIODRIVER ?= dummy

.PHONY: all setup build run test test-asan bench assets assets-check assets-sheet fuzz clean format

all: build

setup:
	@bash tools/setup.sh

build: setup
	@cmake --preset release >/dev/null
	@cmake --build build -j $(JOBS)

# A window where there is a display, the headless autoplay otherwise.
run: build
	@bash tools/run.sh

test: build
	@cd build && ctest --output-on-failure -j $(JOBS) --timeout 600

test-asan: setup
	@bash tools/setup.sh --fuzz
	@cmake --preset asan >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) --timeout 1200
	@bash tools/fuzz.sh --short

bench: build
	@bash bench/run.sh

assets: build

assets-check: build
	@bash tools/assets_check.sh

assets-sheet: build
	@bash tools/assets_sheet.sh

fuzz: setup
	@bash tools/setup.sh --fuzz
	@bash tools/fuzz.sh

format:
	@find src tools tests bench -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

clean:
	@rm -rf build build-asan build-debug build-fuzz
