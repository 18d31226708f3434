# The two set-up commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
TEST_DIR := build/test

.PHONY: run test deps build build-test bench fuzz clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(RELEASE_DIR) -j $(JOBS)

build-test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DKS700_SANITIZE=ON >/dev/null
	cmake --build $(TEST_DIR) -j $(JOBS)

# The demo ends on purpose with an error display (exit status 3).
run: build
	@$(RELEASE_DIR)/ks700-cli run examples/demo.bas --auto-enter; \
	  status=$$?; [ $$status -eq 0 ] || [ $$status -eq 3 ]

# The fuzz targets run once over their seeds and kept regressions (skipped without clang).
test: build-test
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	@fuzz/run-fuzz.sh check

# Every fuzz target for FUZZ_TIME seconds (60 by default); fails on a crash, leak or hang.
FUZZ_TIME ?= 60
fuzz: deps
	FUZZ_TIME=$(FUZZ_TIME) fuzz/run-fuzz.sh fuzz

# The peers and the timer are not needed to build or test: a list of their own.
bench: build
	@scripts/install-deps scripts/bench-packages.txt
	bench/run-bench.sh $(RELEASE_DIR)

clean:
	rm -rf build
