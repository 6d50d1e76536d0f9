# Two commands matter: `make run` plays the game, `make test` runs every test.
# Both install what is missing first (tools/install-deps.sh).

.PHONY: deps build release run test asan clang bench fuzz package clean

deps:
	bash tools/install-deps.sh

build: deps
	cmake --preset dev
	cmake --build --preset dev

release: deps
	cmake --preset release
	cmake --build --preset release

run: release
	./build/release/offroad

test: build
	bash tools/run-tests.sh dev

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	bash tools/run-tests.sh asan

# Every test once more, built with clang (a phone's compiler) instead of GCC.
clang: deps
	cmake --preset clang
	cmake --build --preset clang
	bash tools/run-tests.sh clang

bench: release
	bash tools/run-bench.sh

# A Debian package of the optimised build: build/release/offroad_<version>_<arch>.deb.
package: release
	cd build/release && cpack

# The fuzz targets of tools/fuzz, built with clang and run FUZZ_SECONDS each.
FUZZ_SECONDS ?= 20
fuzz: deps
	bash tools/fuzz/build.sh --run $(FUZZ_SECONDS)

clean:
	rm -rf build
