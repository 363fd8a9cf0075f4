# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build run run-borduro docs package test test-sanitize clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./demo/prepare.sh
	cd demo && ../$(BUILD)/placardo

run-borduro: build
	./demo/prepare.sh
	cd demo && ../$(BUILD)/borduro

# The pictures of the README, taken from the real programs in tmux: the
# screenshots and one rendered display per frame style (needs tmux, perl
# and ansilove).
docs: build
	./scripts/screenshots.sh $(BUILD) docs/screens
	./scripts/render-styles.sh $(BUILD) docs/styles

# A Debian package of both programs and their manual pages, in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 300 -j $(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	$(MAKE) test BUILD=build-sanitize BUILD_TYPE=Debug CMAKE_FLAGS="-DBBS_SANITIZE=ON -DBBS_BENCH=OFF"

clean:
	rm -rf build build-sanitize
