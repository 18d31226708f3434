# The two set-up commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
TEST_DIR := build/test

.PHONY: run test deps build build-test bench fuzz soak web clean configure-release install deb release-smoke

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(RELEASE_DIR) -j $(JOBS)

build-test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DKS700_SANITIZE=ON >/dev/null
	cmake --build $(TEST_DIR) -j $(JOBS)

# With a display, the window on the demo; without one, the demo in the terminal (it
# ends on purpose with an error display, exit status 3). Only what runs is built.
HAVE_DISPLAY := $(if $(or $(DISPLAY),$(WAYLAND_DISPLAY)),yes,)

configure-release: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null

ifeq ($(HAVE_DISPLAY),yes)
run: configure-release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target ks700
	$(RELEASE_DIR)/ks700 examples/demo.bas
else
run: configure-release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target ks700-cli
	@$(RELEASE_DIR)/ks700-cli run examples/demo.bas --auto-enter; \
	  status=$$?; [ $$status -eq 0 ] || [ $$status -eq 3 ]
endif

# CMake's install rules: PREFIX (default /usr/local) and DESTDIR as usual.
PREFIX ?= /usr/local
INSTALL_DIR := build/install
install: deps
	cmake -S . -B $(INSTALL_DIR) -DCMAKE_BUILD_TYPE=Release -DKS700_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(INSTALL_DIR) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(INSTALL_DIR)

# The binary packages ks700 and ks700-cli (debian/) into build/deb/. The tree is copied
# there first, so that the package build leaves the working tree as it was; lintian
# judges the packages. Not part of `make test`: the packaged programs' test there runs
# when these packages exist.
DEB_DIR := build/deb
deb: deps
	rm -rf $(DEB_DIR)
	mkdir -p $(DEB_DIR)/ks700
	tar -c --exclude=./build --exclude=./.git . | tar -x -C $(DEB_DIR)/ks700
	cd $(DEB_DIR)/ks700 && DEB_BUILD_OPTIONS="nocheck parallel=$(JOBS)" dpkg-buildpackage -b -us -uc
	lintian --fail-on error,warning --display-info $(DEB_DIR)/*.changes
	@ls $(DEB_DIR)/*.deb

# The fuzz targets run once over their seeds and kept regressions (skipped without clang).
# The page tests need the page: built first wherever emscripten is installed.
test: build-test
	@if command -v emcmake >/dev/null 2>&1; then $(MAKE) --no-print-directory web; \
	  else echo "make test: no emscripten, the web page tests are skipped"; fi
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	@fuzz/run-fuzz.sh check
	@$(MAKE) --no-print-directory release-smoke

# The Release build with link-time optimisation that `make run` builds, and the demo run
# to its end from it (it ends on purpose with an error display, exit status 3).
release-smoke: configure-release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target ks700-cli
	@$(RELEASE_DIR)/ks700-cli run examples/demo.bas --auto-enter >/dev/null 2>&1; \
	  status=$$?; [ $$status -eq 0 ] || [ $$status -eq 3 ] || \
	  { echo "make test: the Release ks700-cli ran the demo with exit status $$status"; exit 1; }
	@echo "make test: the Release build runs the demo"

# The demo and a long program, 10 million ticks each under the sanitizers (SOAK_TICKS=...);
# then the desktop window for SOAK_SECONDS under Xvfb with keys arriving (skipped without
# Xvfb or without Qt's window).
SOAK_TICKS ?= 10000000
SOAK_SECONDS ?= 600
soak: build-test build
	$(TEST_DIR)/tests/ks700-soak $(SOAK_TICKS) examples/demo.bas
	@if [ -x $(RELEASE_DIR)/ks700 ]; then \
	  tests/soak/desktop-soak.sh $(RELEASE_DIR)/ks700 $(RELEASE_DIR)/ks700-cli $(SOAK_SECONDS); \
	  status=$$?; [ $$status -eq 0 ] || [ $$status -eq 77 ]; \
	else echo "make soak: no desktop window built, its soak is skipped"; fi

# Every fuzz target for FUZZ_TIME seconds (60 by default); fails on a crash, leak or hang.
FUZZ_TIME ?= 60
fuzz: deps
	FUZZ_TIME=$(FUZZ_TIME) fuzz/run-fuzz.sh fuzz

# The page in build/web/, served as it is by any static web server. Debian's emscripten
# links only the system libraries it ships prebuilt in its frozen cache (no ports, so
# nothing is fetched or built at build time); its tools take acorn from /usr/share/nodejs.
WEB_BUILD_DIR := build/web-build
WEB_DIR := build/web
WEB_FILES := web/index.html web/style.css web/page.js web/gif-record.js web/keyboard.js \
  web/debug-tools.js web/manifest.webmanifest examples/demo.bas
# The page's libraries from npm (web/package.json, pinned by web/package-lock.json),
# installed only when missing: gifenc encodes the page's GIF recordings.
WEB_LIBRARIES := web/node_modules/gifenc/dist/gifenc.esm.js
# The service worker's cache is named by the project's version, so a new version's page
# replaces the kept one on the next visit. The accessibility audit of the page tests uses
# axe-core from npm (tests/web/package.json, pinned by its lock file), installed here only
# when missing; without a network the audit is skipped and says so.
WEB_EXAMPLES := $(filter-out examples/demo.bas,$(wildcard examples/*.bas))
VERSION := $(shell sed -n 's/^project.ks700 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
web: export EM_FROZEN_CACHE := 1
web: export NODE_PATH := /usr/share/nodejs
web: deps
	emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DKS700_TESTS=OFF >/dev/null
	cmake --build $(WEB_BUILD_DIR) -j $(JOBS)
	@[ -f $(WEB_LIBRARIES) ] || command -v npm >/dev/null || scripts/install-deps scripts/web-packages.txt
	@[ -f $(WEB_LIBRARIES) ] || (cd web && npm ci --no-audit --no-fund)
	mkdir -p $(WEB_DIR)/examples
	cp $(WEB_BUILD_DIR)/ks700.js $(WEB_BUILD_DIR)/ks700.wasm $(WEB_FILES) $(WEB_LIBRARIES) $(WEB_DIR)/
	cp resources/desktop/ks700.svg $(WEB_DIR)/icon.svg
	$(if $(WEB_EXAMPLES),cp $(WEB_EXAMPLES) $(WEB_DIR)/examples/)
	printf '%s\n' $(notdir $(WEB_EXAMPLES)) > $(WEB_DIR)/examples/index.txt
	sed -e 's|@VERSION@|$(VERSION)|' \
	  -e "s|/\* @EXAMPLES@ \*/|'examples/index.txt', $(foreach e,$(WEB_EXAMPLES),'$(e)',)|" \
	  web/sw.js > $(WEB_DIR)/sw.js
	@if [ ! -f tests/web/node_modules/axe-core/axe.min.js ]; then \
	  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null 2>&1) || \
	  echo "make web: npm could not install axe-core; the page's accessibility audit is skipped"; \
	fi
	scripts/web-editor.sh $(WEB_DIR)

# The peers, the timer and valgrind are not needed to build or test: a list of their own.
# The wall times, the instruction counts under callgrind, then the idle window's share of
# a core and its memory, under Xvfb.
bench: build
	@scripts/install-deps scripts/bench-packages.txt
	bench/run-bench.sh $(RELEASE_DIR)
	$(RELEASE_DIR)/ks700-rewind-bench
	bench/count-instructions.sh $(RELEASE_DIR)
	bench/idle-window.sh $(RELEASE_DIR)

clean:
	rm -rf build
