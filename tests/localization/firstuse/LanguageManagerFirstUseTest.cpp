// Nothing else in this program touches LanguageManager: the calls below are its first use.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/GameManager.h"
#include "localization/LanguageManager.h"
#include "localization/TextTable.h"

// The counts bracket the race: 0 builds before the threads start and 1 after they end, so a second
// thread that also built the table would bring the count to 2.
TEST(LanguageManagerFirstUse, EightThreadsAtTheFirstCallBuildTheTableOnce) {
    GameManager::GameLanguage = Languages::English;
    ASSERT_EQ(LanguageManager::BuildCount(), 0u) << "the table must not exist before its first use";

    constexpr int kThreads = 8;
    // Each thread adds itself to ready and then spins on go, so no lookup starts until all eight
    // exist. Without this gate the first thread could finish the build before the last one was
    // created.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    // Sized before the threads start, and each thread writes only its own index, so no lock is
    // needed.
    std::vector<std::string> results(kThreads);
    std::vector<std::size_t> sizes(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            results[i] = LanguageManager::GetText("share.cancel");
            sizes[i] = LanguageManager::Table().Size();
        });
    }
    while (ready.load() < kThreads)
        std::this_thread::yield();
    go = true;
    for (auto& t : threads)
        t.join();

    EXPECT_EQ(LanguageManager::BuildCount(), 1u);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(results[i], "Cancel") << "thread " << i << " must see the finished table";
        EXPECT_EQ(sizes[i], 416u) << "thread " << i;
    }
}
