# Thin front door over CMake. Every target first makes sure the machine has
# what the build needs (tools/setup.sh installs only what is missing).
JOBS ?= $(shell nproc)
export SDL_AUDIODRIVER ?= dummy

.PHONY: all setup build run test test-asan test-asan-clang bench assets assets-check assets-sheet fuzz clean format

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

# The sanitizer build, with gcc (build-asan) or, as `make test-asan-clang`,
# with clang 16 (build-asan-clang: clang 14 rejects lambdas that capture
# structured bindings); then a short run of each fuzzer.
test-asan test-asan-clang: setup
	@bash tools/setup.sh --fuzz
	@cmake --preset $(ASAN_PRESET_$@) >/dev/null
	@cmake --build build-$(ASAN_PRESET_$@) -j $(JOBS)
	@cd build-$(ASAN_PRESET_$@) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) --timeout 1200
	@bash tools/fuzz.sh --short
ASAN_PRESET_test-asan = asan
ASAN_PRESET_test-asan-clang = asan-clang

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
	@rm -rf build build-asan build-asan-clang build-debug build-fuzz
