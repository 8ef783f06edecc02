// The worker threads: tasks run off the main thread, on a few fixed threads
// however many tasks come, and hand back their results.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/system/workers.hpp"

namespace {

TEST(Workers, ManyTasksRunOnAFewThreadsOffTheMainOne) {
    std::mutex m;
    std::set<std::thread::id> seen;
    std::vector<std::future<int>> results;
    for (int i = 0; i < 64; ++i) {
        results.push_back(lk::Workers::post([&m, &seen, i] {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::lock_guard lock(m);
            seen.insert(std::this_thread::get_id());
            return i * i;
        }));
    }
    for (int i = 0; i < 64; ++i) EXPECT_EQ(results[i].get(), i * i);
    EXPECT_EQ(seen.count(std::this_thread::get_id()), 0u);
    EXPECT_GE(seen.size(), 1u);
    EXPECT_LE(int(seen.size()), lk::Workers::threads());
    EXPECT_LE(lk::Workers::threads(), 4);
}

// Each post wakes one worker for one task: none is lost or run twice, also
// when several threads post at once and tasks finish while others arrive.
TEST(Workers, EveryTaskPostedFromSeveralThreadsRunsOnce) {
    std::atomic<int> runs{0};
    std::vector<std::thread> posters;
    std::mutex m;
    std::vector<std::future<int>> results;
    for (int p = 0; p < 4; ++p) {
        posters.emplace_back([&, p] {
            for (int i = 0; i < 250; ++i) {
                auto f = lk::Workers::post([&runs, v = p * 1000 + i] {
                    ++runs;
                    return v;
                });
                std::lock_guard lock(m);
                results.push_back(std::move(f));
            }
        });
    }
    for (auto& t : posters) t.join();
    long sum = 0;
    for (auto& f : results) sum += f.get();
    EXPECT_EQ(runs.load(), 1000);
    EXPECT_EQ(sum, 4 * (0 + 249) * 250 / 2 + (0 + 1000 + 2000 + 3000) * 250);
}

TEST(Workers, AFailingTaskReportsThroughItsFuture) {
    auto f = lk::Workers::post([]() -> int { throw std::runtime_error("no"); });
    EXPECT_THROW(f.get(), std::runtime_error);
    // The thread goes on working.
    EXPECT_EQ(lk::Workers::post([] { return 7; }).get(), 7);
}

}  // namespace
