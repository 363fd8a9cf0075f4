# The commands a newcomer needs: `make run` and `make test`; the README lists
# the Debian packages each command needs.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=
PACKAGE_BUILD ?= build-package

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

.PHONY: all build programs run run-borduro docs package install bench test test-sanitize clean

all: build

# The first configuration keeps every default; the commands below that need
# more (tests, warnings as errors, benchmarks) say so each time they run, so
# that one build folder serves them all.
$(BUILD)/CMakeCache.txt:
	$(CONFIGURE)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only the two programs (and what they link): a first run in seconds.
programs: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target placardo borduro

run: programs
	./demo/prepare.sh
	cd demo && ../$(BUILD)/placardo

run-borduro: programs
	./demo/prepare.sh
	cd demo && ../$(BUILD)/borduro

# The programs, their manual pages, the sample styles and bulletin under
# $(DESTDIR)$(PREFIX).
install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The pictures of the README, taken from the real programs in tmux: the
# screenshots and one rendered display per frame style (needs tmux, perl
# and ansilove); and the example web page and picture of `placardo show`
# (needs chromium and libansilove-dev).
docs: programs
	./scripts/screenshots.sh $(BUILD) docs/screens
	./scripts/render-styles.sh $(BUILD) docs/styles
	./scripts/render-show.sh $(BUILD) docs/show

# A Debian package of both programs, in $(PACKAGE_BUILD)/: a build folder of
# its own with the hardening flags of Debian packages and the Debian copyright
# and changelog files.
package:
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DBBS_BENCH=OFF \
	      -DBBS_HARDENING=ON -DBBS_DEBIAN_PACKAGE=ON $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target placardo borduro
	cd $(PACKAGE_BUILD) && cpack -G DEB

# Builds and runs the benchmarks of bench/ (needs Google Benchmark; without
# it they are skipped with one line).
bench:
	$(CONFIGURE) -DBBS_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target run_benchmarks

test:
	$(CONFIGURE) -DBUILD_TESTING=ON -DBBS_REQUIRE_GTEST=ON -DBBS_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --timeout 300 -j $(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	$(MAKE) test BUILD=build-sanitize BUILD_TYPE=Debug CMAKE_FLAGS="-DBBS_SANITIZE=ON -DBBS_BENCH=OFF"

clean:
	rm -rf $(BUILD) build-sanitize $(PACKAGE_BUILD)
