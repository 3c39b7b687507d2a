# make run  - install what is missing, build, start the editor
# make test - install what is missing, build, run every test headless
BUILD ?= build
JOBS  ?= $(shell nproc)
APP   := $(BUILD)/bin/EditNorvane

.PHONY: deps configure build test run clean

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found. Run the editor under a virtual display:"; \
	  echo "  xvfb-run -a $(APP)"; \
	  exit 1; \
	fi
	@$(APP)

clean:
	@rm -rf $(BUILD)
