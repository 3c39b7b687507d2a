# make run  - install what is missing, build, start the editor
# make test - install what is missing, build, run every test headless
# make test-sanitize - the same in build-san, built with AddressSanitizer (leak detection on) and
#                      UndefinedBehaviorSanitizer; any finding fails its test
BUILD ?= build
JOBS  ?= $(shell nproc)
APP   := $(BUILD)/bin/EditNorvane

.PHONY: deps configure build test test-sanitize run clean

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

SAN_BUILD ?= build-san
SAN_ENV := QT_QPA_PLATFORM=offscreen \
	ASAN_OPTIONS=detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test-sanitize: deps
	@cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_SANITIZE=ON \
	  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@cd $(SAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS)

run: build
	@bash scripts/demo.sh $(BUILD)/bin
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found. Run the editor under a virtual display:"; \
	  echo "  xvfb-run -a $(APP)"; \
	  exit 1; \
	fi
	@$(APP)

clean:
	@rm -rf $(BUILD)
