# The two entry points are `make run` and `make test`; see README.md.
.PHONY: all deps build run test fuzz bench format install clean

JOBS ?= 15
FUZZ_SECONDS ?= 60
SAMPLES ?= samples

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# The application starts headless, opens what it is given and quits; the rasteriser then paints
# the sample scene, with the stored bitmap from samples/, into out/scene.png.
run: build
	@mkdir -p out
	@./build/release/orvex && echo "orvex: the application started headless and quit cleanly"
	@./build/release/orvex-paint-sample $(SAMPLES) out

test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan

# Builds the readers of outside input with clang's libFuzzer and the sanitizers, then runs each
# target for FUZZ_SECONDS (`make test` only replays their saved inputs).
fuzz:
	@scripts/install-deps --fuzz
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_C_FLAGS_DEBUG="-O1 -g -fsanitize=fuzzer-no-link" \
		-DCMAKE_CXX_FLAGS_DEBUG="-O1 -g -fsanitize=fuzzer-no-link" \
		-DORVEX_SANITIZE=ON -DORVEX_FUZZ=ON -DORVEX_WERROR=OFF >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target $$(cut -d' ' -f1 build/fuzz/tests/fuzz/targets.txt)
	@tests/fuzz/run-fuzz build/fuzz $(FUZZ_SECONDS)

bench: build
	@for b in build/release/bench/*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || true; done

format:
	@git ls-files '*.cpp' '*.h' | xargs -r clang-format -i

install: build
	@cmake --install build/release --prefix $(or $(PREFIX),/usr/local)

clean:
	@rm -rf build out
