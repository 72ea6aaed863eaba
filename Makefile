# The two commands of the README, and a few more. Each sets up what is missing first.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
WERROR := $(if $(CI),ON,OFF)

.PHONY: setup run test bench fuzz content format clean

setup:
	@bash scripts/setup

$(RELEASE_DIR)/build.ninja:
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRELO_TESTS=OFF -DMIRELO_WERROR=$(WERROR)

run: setup $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	@bash scripts/run-app $(RELEASE_DIR)

$(TEST_DIR)/build.ninja:
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIRELO_SANITIZE=ON -DMIRELO_WERROR=$(WERROR)

test: setup $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS) --timeout 600

$(BENCH_DIR)/build.ninja:
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRELO_TESTS=OFF -DMIRELO_BENCH=ON

bench: setup $(BENCH_DIR)/build.ninja
	@bash scripts/setup bench
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/*_bench; do echo "== $$b"; $$b; done

# The frame and request parsers, then the news readers and the clip decoder, under libFuzzer for FUZZ_SECONDS (clang), or the seeded loop of the test
# build for FUZZ_ITERATIONS inputs where clang is missing. New inputs stay in build/fuzz/corpus.
FUZZ_SECONDS ?= 300
FUZZ_ITERATIONS ?= 2000000
FUZZ_DIR := build/fuzz

fuzz: setup
	@if command -v clang++ >/dev/null; then \
		cmake -S tools/fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug && \
		cmake --build $(FUZZ_DIR) && mkdir -p $(FUZZ_DIR)/corpus && \
		$(FUZZ_DIR)/mirelo_frame_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -print_final_stats=1 \
			$(FUZZ_DIR)/corpus tests/server/corpus && \
		mkdir -p $(FUZZ_DIR)/news-corpus && \
		$(FUZZ_DIR)/mirelo_news_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=262144 -print_final_stats=1 \
			$(FUZZ_DIR)/news-corpus tests/news/corpus; \
	else \
		$(MAKE) $(TEST_DIR)/build.ninja && cmake --build $(TEST_DIR) -j $(JOBS) --target mirelo_server_tests news_tests && \
		MIRELO_FUZZ_ITERATIONS=$(FUZZ_ITERATIONS) $(TEST_DIR)/tests/server/mirelo_server_tests \
			--gtest_filter='FrameFuzz.*' && \
		MIRELO_FUZZ_ITERATIONS=$(FUZZ_ITERATIONS) $(TEST_DIR)/tests/news/news_tests --gtest_filter='NewsFuzz.*'; \
	fi

content:
	@bash tools/contentgen/run
	@bash tools/cardgame-tables/run

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
